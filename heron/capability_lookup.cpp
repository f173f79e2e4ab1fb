/*
 * Searches the capability records cached on a node, and reads lists of u32 ids with a get for the
 * count followed by a get array for the elements. getSourceId combines these checks to take the
 * first child the module node lists.
 */
#include "capability_lookup.h"

#include "capability_access.h"
#include "platform/debug_output.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// More children than a camera lists: a count beyond it is taken as a broken answer.
constexpr uint32_t kMostIds = 1u << 20;

} // namespace

// Linear search; the pointer returned points into node->capArray.
CapInfo* getCapInfo(RefObj* node, uint32_t capability) {
    if (node == nullptr || node->capCount == 0 || node->capArray == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < node->capCount; ++i)
        if (node->capArray[i].id == capability)
            return &node->capArray[i];
    return nullptr;
}

// Any shared bit is enough: operations 0b011 with mask 0b010 gives 1, whereas hasCapability with
// mask 0b110 gives 0.
int checkCapOperation(RefObj* node, uint32_t capability, uint32_t operations) {
    const CapInfo* info = getCapInfo(node, capability);
    return info != nullptr && (info->operations & operations) != 0 ? 1 : 0;
}

int hasCapability(RefObj* node, uint32_t capability, uint32_t type, uint32_t operations) {
    const CapInfo* info = getCapInfo(node, capability);
    return info != nullptr && info->type == type && (info->operations & operations) == operations
               ? 1
               : 0;
}

IdList readIdList(RefObj* node, uint32_t capability, std::vector<uint32_t>& ids) {
    ids.clear();
    // The serial is kept because the get's wait may close the node.
    const uint64_t serial = node->serial;
    CapEnum list{};
    if (!capGet(node, capability, HMD_DATA_CAP_ENUM_PTR, &list, sizeof list))
        return IdList::Failed;
    // Each element must be 4 bytes wide.
    if (list.elementSize != sizeof(uint32_t) || list.count > kMostIds)
        return IdList::Failed;
    if (list.count == 0)
        return IdList::CountZero;
    node = liveNode(serial);
    if (node == nullptr)
        return IdList::Failed;
    std::vector<unsigned char> elements(std::size_t{list.count} * sizeof(uint32_t));
    if (!capGetArray(node, capability, HMD_DATA_CAP_ENUM_PTR, list, offsetof(CapEnum, data),
                     elements))
        return IdList::Failed;
    // The get array may return fewer bytes than the count promised: count 5 with 12 bytes yields 3
    // ids.
    const std::size_t count = std::min<std::size_t>(list.count, elements.size() / sizeof(uint32_t));
    if (count == 0)
        return IdList::NoElements;
    ids.resize(count);
    std::memcpy(ids.data(), elements.data(), count * sizeof(uint32_t));
    return IdList::Read;
}

int getSourceId(RefObj* moduleNode, uint32_t* sourceId) {
    if (!hasCapability(moduleNode, kCapability_Children, HMD_CAP_TYPE_LIST, HMD_OP_GET))
        return 0;
    std::vector<uint32_t> ids;
    const IdList read = readIdList(moduleNode, kCapability_Children, ids);
    // The message is written only when the list is empty; every other failure returns 0 silently.
    if (read == IdList::CountZero)
        platform::debugOutput("There is no Source object.\n0. Exit\n>");
    if (read != IdList::Read)
        return 0;
    *sourceId = ids[0];
    return 1;
}
