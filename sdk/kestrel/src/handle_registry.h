// The handles the SDK has handed out: each maps a KcsRef to its object and a reference count.
// A handle's value encodes a numeric id that is never reused, so a released or foreign handle
// is always recognised as invalid. UI thread only.
#pragma once

#include "sdk_object.h"

#include <memory>
#include <unordered_map>

namespace kestrel_sdk {

class HandleRegistry {
  public:
    // Registers the object with one reference and returns its handle.
    KcsRef add(std::shared_ptr<KcsObject> object);
    std::shared_ptr<KcsObject> find(KcsRef ref) const;
    // The object if the handle is alive and of kind T, else null.
    template <class T> std::shared_ptr<T> find(KcsRef ref) const {
        std::shared_ptr<KcsObject> object = find(ref);
        if (object == nullptr || object->kind != T::kKind)
            return nullptr;
        return std::static_pointer_cast<T>(object);
    }
    bool retain(KcsRef ref);
    // Drops one reference; the object is freed at zero. False for an unknown handle.
    bool release(KcsRef ref);
    // Frees every object (SDK termination).
    void clear();
    int size() const { return static_cast<int>(entries_.size()); }

    // The numeric id of a handle: 0 for null, -1 for a value the SDK never handed out.
    static long long idOf(KcsRef ref);
    static KcsRef refOf(long long id);

  private:
    struct Entry {
        std::shared_ptr<KcsObject> object;
        int references = 0;
    };
    std::unordered_map<long long, Entry> entries_;
    long long nextId_ = 1;
};

HandleRegistry& registry();

} // namespace kestrel_sdk
