/*
 * Keeps every live node in a registry keyed by serial, so callers can hold a serial across waits
 * and later learn whether the node still exists. Serials come from a counter that only increases.
 * releaseNode removes the entry before freeing the memory.
 */
#include "ref_obj.h"

#include <cstdlib>
#include <unordered_map>

namespace {

std::unordered_map<uint64_t, RefObj*>& liveNodes() {
    static std::unordered_map<uint64_t, RefObj*> nodes;
    return nodes;
}

uint64_t nextSerial() {
    static uint64_t serial = 0;
    // Pre-increment, so the first serial is 1 and 0 never names a node.
    return ++serial;
}

void registerNode(RefObj* node) {
    node->serial = nextSerial();
    liveNodes()[node->serial] = node;
}

} // namespace

void InitRefObj(RefObj* node) {
    *node = RefObj{nullptr, kModuleNodeId, nullptr, 0, nullptr, 0, nullptr, 0};
    registerNode(node);
}

RefObj* allocateNode(uint32_t id, RefObj* parent) {
    auto* node = static_cast<RefObj*>(std::calloc(1, sizeof(RefObj)));
    if (node == nullptr)
        return nullptr;
    node->id = id;
    node->parent = parent;
    registerNode(node);
    return node;
}

void releaseNode(RefObj* node) {
    if (node == nullptr)
        return;
    // Erased first, so from now on a lookup by this serial returns null.
    liveNodes().erase(node->serial);
    std::free(node->object);
    std::free(node->capArray);
    std::free(node->children);
    std::free(node);
}

RefObj* liveNode(uint64_t serial) {
    const auto found = liveNodes().find(serial);
    return found == liveNodes().end() ? nullptr : found->second;
}
