/*
 * Maps handles to their objects, each with a reference count. Ids start at 1 and only increase,
 * and a handle's value is the base plus id times the step, so idOf can reject values that were
 * never handed out. Ids 0 and -1 are never stored, so find, retain and release fail on null or
 * foreign values.
 */
#include "handle_registry.h"

#include <cstdint>

namespace kestrel_sdk {
namespace {

// Handle values look like aligned addresses well away from null.
constexpr uintptr_t kHandleBase = 0x4B430000u;
constexpr uintptr_t kHandleStep = 16;

} // namespace

KcsRef HandleRegistry::add(std::shared_ptr<KcsObject> object) {
    long long id = nextId_++;
    entries_[id] = Entry{std::move(object), 1};
    return refOf(id);
}

std::shared_ptr<KcsObject> HandleRegistry::find(KcsRef ref) const {
    auto it = entries_.find(idOf(ref));
    // An unknown handle yields null rather than throwing.
    return it == entries_.end() ? nullptr : it->second.object;
}

bool HandleRegistry::retain(KcsRef ref) {
    auto it = entries_.find(idOf(ref));
    if (it == entries_.end())
        return false;
    ++it->second.references;
    return true;
}

bool HandleRegistry::release(KcsRef ref) {
    auto it = entries_.find(idOf(ref));
    if (it == entries_.end())
        return false;
    if (--it->second.references == 0)
        entries_.erase(it);
    return true;
}

void HandleRegistry::clear() {
    // Objects may be destroyed only after the map is consistent again.
    std::unordered_map<long long, Entry> freed;
    // Swapping first empties entries_, so object destructors that reach back into the registry see
    // a consistent map.
    freed.swap(entries_);
}

long long HandleRegistry::idOf(KcsRef ref) {
    auto value = reinterpret_cast<uintptr_t>(ref);
    if (value == 0)
        return 0;
    // The base itself and misaligned values map to -1. Example: base + 16 is id 1, while base + 8
    // is -1.
    if (value <= kHandleBase || (value - kHandleBase) % kHandleStep != 0)
        return -1;
    return static_cast<long long>((value - kHandleBase) / kHandleStep);
}

KcsRef HandleRegistry::refOf(long long id) {
    // This is the exact inverse of idOf for ids of 1 and above.
    return reinterpret_cast<KcsRef>(kHandleBase + static_cast<uintptr_t>(id) * kHandleStep);
}

HandleRegistry& registry() {
    static HandleRegistry instance;
    return instance;
}

} // namespace kestrel_sdk
