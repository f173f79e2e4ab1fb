// The capabilities each kind of object offers: id, type, operations and description, as
// HMD_CMD_CAP_INFO reports them. Tests may remove or reshape entries, or add them. The type an
// entry was made with (its natural type) decides the data types its commands take, whatever
// type it is reported as.
#pragma once

#include "heron_module.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace heron_module {

struct CapabilityEntry {
    uint32_t id;
    uint32_t naturalType;
    uint32_t type;
    uint32_t operations;
    std::string description;
    uint32_t dataKinds; // data objects only: the data kinds that offer it; 0 every object
};

class CapabilityTable {
  public:
    CapabilityTable() { reset(); }
    void reset();

    // The capabilities of an object of this type; dataId picks a data object's kind.
    std::vector<const CapabilityEntry*> list(uint32_t objectType, uint32_t dataId) const;
    const CapabilityEntry* find(uint32_t objectType, uint32_t dataId, uint32_t id) const;

    void remove(uint32_t objectType, uint32_t id);
    void reshape(uint32_t objectType, uint32_t id, uint32_t type, uint32_t operations);
    // Adds the capability with its natural entry (or a bare one for an unknown id); false when
    // the object type already lists it.
    bool add(uint32_t objectType, uint32_t id);

  private:
    std::vector<CapabilityEntry>* entriesOf(uint32_t objectType);
    const std::vector<CapabilityEntry>* entriesOf(uint32_t objectType) const;

    std::array<std::vector<CapabilityEntry>, 4> entries_;
};

} // namespace heron_module
