// The objects the program has opened: what each one is and the procedures registered for it.
// DeviceObject.moduleData carries a handle that is never reused, so a closed or foreign
// DeviceObject is recognised as not open. Entry-point thread only.
#pragma once

#include "heron_module.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace heron_module {

struct Procedure {
    uint64_t procedure = 0;
    uint64_t reference = 0;
};

struct OpenObject {
    uint64_t handle = 0;
    DeviceObject* device = nullptr;
    uint32_t type = 0;
    uint32_t id = 0;     // the id it was opened under
    int camera = -1;     // sources, items and data objects: the camera's index
    uint32_t itemId = 0; // items and data objects
    Procedure progress;
    Procedure event;
    Procedure data;
    Procedure uiRequest;

    // The procedure that a procedure capability sets, or null for any other capability.
    Procedure* procedureFor(uint32_t capability);
};

class OpenObjects {
  public:
    // Registers the object and fills its DeviceObject (type and moduleData).
    uint64_t open(DeviceObject* device, OpenObject object);
    bool close(uint64_t handle);

    OpenObject* find(uint64_t handle);
    // The open object that a DeviceObject of the program stands for, or null.
    OpenObject* resolve(const DeviceObject* device);
    std::vector<uint64_t> matching(const std::function<bool(const OpenObject&)>& wanted) const;
    int count() const { return static_cast<int>(objects_.size()); }

  private:
    std::map<uint64_t, OpenObject> objects_;
    uint64_t nextHandle_ = 0x48524E0000000001ull;
};

} // namespace heron_module
