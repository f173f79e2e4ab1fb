#include "object_tree.h"

#include "capability_access.h"
#include "module_callbacks.h"
#include "platform/standard_output.h"

#include <cstdlib>

namespace {

// Children closed for one node before a module that keeps adding more is given up on.
constexpr int kMostChildRemovals = 100000;

// Closes a node's object without waiting; the module answers at once.
int closeObject(RefObj* node) {
    return callModule(node->object, HMD_CMD_CLOSE, 0, HMD_DATA_NONE, 0, nullptr, nullptr) == HMD_OK
               ? 1
               : 0;
}

int appendChild(RefObj* parent, RefObj* child) {
    auto* grown = static_cast<RefObj**>(
        std::realloc(parent->children, sizeof(RefObj*) * (std::size_t{parent->childCount} + 1)));
    if (grown == nullptr)
        return 0;
    parent->children = grown;
    parent->children[parent->childCount] = child;
    ++parent->childCount;
    return 1;
}

// Takes the child out of the parent's array, keeping the order of the others.
void detachChild(RefObj* parent, const RefObj* child) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < parent->childCount; ++i)
        if (parent->children[i] != child)
            parent->children[kept++] = parent->children[i];
    parent->childCount = kept;
    if (kept == 0) {
        std::free(parent->children);
        parent->children = nullptr;
    }
}

// Releases the node and everything below it without sending a command.
void releaseSubtree(RefObj* node) {
    for (uint32_t i = 0; i < node->childCount; ++i)
        releaseSubtree(node->children[i]);
    releaseNode(node);
}

void installCapabilities(RefObj* node, uint32_t count, CapInfo* array) {
    std::free(node->capArray);
    node->capArray = array;
    node->capCount = array != nullptr ? count : 0;
}

// Reads the capability list of the node into it; the node may go while the module answers.
int readCapabilities(uint64_t serial) {
    RefObj* node = liveNode(serial);
    if (node == nullptr)
        return 0;
    uint32_t count = 0;
    CapInfo* array = nullptr;
    const int ok = enumCapabilities(node, count, array);
    node = liveNode(serial);
    if (node == nullptr) {
        std::free(array);
        return 0;
    }
    installCapabilities(node, count, array);
    return ok;
}

// Closes every child of the node, depth first, including children that arrive meanwhile; a
// child that cannot be closed ends it with 0.
int removeAllChildren(uint64_t serial) {
    for (int removed = 0; removed < kMostChildRemovals; ++removed) {
        RefObj* node = liveNode(serial);
        if (node == nullptr)
            return 0;
        if (node->childCount == 0)
            return 1;
        if (!removeChild(node, node->children[0]->id))
            return 0;
    }
    return 0;
}

// Closes the child's descendants, then the child, and releases it; 0 when one of them cannot
// be closed or the child went meanwhile.
int closeChild(uint64_t parentSerial, uint64_t childSerial) {
    if (!removeAllChildren(childSerial) || !resetCallbacks(liveNode(childSerial)) ||
        !removeAllChildren(childSerial))
        return 0;
    RefObj* child = liveNode(childSerial);
    if (child == nullptr || !closeObject(child))
        return 0;
    // The module's events during the close may have opened children of it: they are closed
    // too, and those that will not close are released with it.
    removeAllChildren(childSerial);
    child = liveNode(childSerial);
    if (child == nullptr)
        return 1;
    if (RefObj* liveParent = liveNode(parentSerial))
        detachChild(liveParent, child);
    releaseSubtree(child);
    return 1;
}

} // namespace

RefObj* getRefFromId(RefObj* parent, uint32_t id) {
    if (parent == nullptr || parent->childCount == 0 || parent->children == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < parent->childCount; ++i)
        if (parent->children[i] != nullptr && parent->children[i]->id == id)
            return parent->children[i];
    return nullptr;
}

RefObj* addChildNode(RefObj* parent, uint32_t id) {
    RefObj* node = allocateNode(id, parent);
    if (node != nullptr)
        node->object = static_cast<DeviceObject*>(std::calloc(1, sizeof(DeviceObject)));
    if (node == nullptr || node->object == nullptr) {
        platform::stdPutLine("There is not enough memory");
        releaseNode(node);
        return nullptr;
    }
    node->object->clientRef = pointerValue(node);
    const uint64_t parentSerial = parent->serial;
    if (!openObject(parent->object, node->object, id)) {
        platform::stdPutLine("Failed in Opening an object.");
        releaseNode(node);
        return nullptr;
    }
    // The module's callbacks during the open may have closed the parent meanwhile.
    parent = liveNode(parentSerial);
    if (parent == nullptr) {
        closeObject(node);
        releaseNode(node);
        return nullptr;
    }
    if (!appendChild(parent, node)) {
        platform::stdPutLine("There is not enough memory");
        closeObject(node);
        releaseNode(node);
        return nullptr;
    }
    const uint64_t serial = node->serial;
    readCapabilities(serial);
    if (RefObj* live = liveNode(serial))
        setCallbacks(live);
    return liveNode(serial);
}

int addChild(RefObj* parent, uint32_t id) {
    return addChildNode(parent, id) != nullptr ? 1 : 0;
}

int removeChild(RefObj* parent, uint32_t id) {
    RefObj* child = getRefFromId(parent, id);
    if (child == nullptr)
        return 0;
    const uint64_t childSerial = child->serial;
    // A child that the module's events removed while it was being closed counts as removed.
    return closeChild(parent->serial, childSerial) || liveNode(childSerial) == nullptr ? 1 : 0;
}

int closeModuleTree(RefObj* moduleNode) {
    if (moduleNode->object == nullptr)
        return 1;
    int ok = removeAllChildren(moduleNode->serial);
    if (ok)
        ok = resetCallbacks(moduleNode);
    if (ok)
        ok = closeObject(moduleNode);
    for (uint32_t i = 0; i < moduleNode->childCount; ++i)
        releaseSubtree(moduleNode->children[i]);
    std::free(moduleNode->children);
    moduleNode->children = nullptr;
    moduleNode->childCount = 0;
    std::free(moduleNode->object);
    moduleNode->object = nullptr;
    installCapabilities(moduleNode, 0, nullptr);
    return ok;
}

int rereadCapabilities(RefObj* node) {
    installCapabilities(node, 0, nullptr);
    return readCapabilities(node->serial);
}
