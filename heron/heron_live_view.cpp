// HeronCamera live view: switching it on and off, and fetching one frame with the camera's AF
// area and focus state.
#include "heron_camera.h"

#include "capability_access.h"
#include "capability_lookup.h"
#include "heron_state.h"
#include "live_view_header.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Largest frame or array taken from the camera: a count beyond it is a broken answer.
constexpr uint64_t kLargestArray = uint64_t{64} << 20;

// Frees the frame the window was given, when it still holds one.
void dropFrame(HeronCamera& camera) {
    std::free(liveViewBlock);
    liveViewBlock = nullptr;
    camera.liveViewFrame = nullptr;
    camera.liveViewFrameLength = 0;
}

} // namespace

// Reads the on/off capability first, then sets it when it is settable.
void HeronCamera::switchLiveView(uint32_t on) {
    if (!readSwitch(kCapability_LiveView))
        return;
    RefObj* source = findSource();
    if (source == nullptr)
        return;
    if (!checkCapOperation(source, kCapability_LiveView, HMD_OP_SET)) {
        platform::debugOutput(on ? "error in liveviewon\n" : "error in liveviewOff\n");
        return;
    }
    if (capSetValue(source, kCapability_LiveView, on))
        platform::debugOutput(on ? "LiveViewOn!\n" : "LiveViewOff!\n");
}

// Looks up an on/off capability of the camera (unsigned, readable) and reads it; false when
// it is missing ("getcapinfo failed"), of another shape, or cannot be read.
bool HeronCamera::readSwitch(uint32_t capability) {
    RefObj* source = findSource();
    const CapInfo* info = getCapInfo(source, capability);
    if (info == nullptr) {
        platform::debugOutput("getcapinfo failed\n");
        return false;
    }
    if (info->type != HMD_CAP_TYPE_UNSIGNED || !(info->operations & HMD_OP_GET))
        return false;
    uint32_t value = 0;
    return capGet(source, capability, HMD_DATA_UINT32_PTR, &value, sizeof value) != 0;
}

void HeronCamera::liveViewOn() {
    switchLiveView(1);
}

void HeronCamera::liveViewOff() {
    endLiveViewFailures();
    switchLiveView(0);
}

// A run of failed fetches (a camera starting live view answers busy for a while) is said
// once when it starts and once, with its length, when it ends.
void HeronCamera::countLiveViewFailure() {
    if (liveViewFailures == 0)
        platform::debugOutput("can't download live view data\n");
    ++liveViewFailures;
}

void HeronCamera::endLiveViewFailures() {
    if (liveViewFailures == 0)
        return;
    platform::debugPrintf("live view downloads failed in a row: %u\n",
                          static_cast<unsigned>(liveViewFailures));
    liveViewFailures = 0;
}

// A frame that cannot be fetched leaves no frame: the window shows nothing and frees nothing.
void HeronCamera::getLiveViewImage() {
    const uint32_t headerSize = cameratype == HMD_CAMERA_TYPE_WITH_HEADER ? kFrameHeaderSize : 0;
    liveViewLens = {};
    CapArray array{};
    if (!capFetchArray(findSource(), kCapability_LiveViewFrame, array)) {
        countLiveViewFailure();
        dropFrame(*this);
        return;
    }
    endLiveViewFailures();
    const uint64_t size = uint64_t{array.count} * array.elementSize;
    liveViewBlock = reinterpret_cast<void*>(static_cast<uintptr_t>(array.data));
    if (size <= headerSize) {
        platform::debugOutput("live view frame shorter than its header\n");
        dropFrame(*this);
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(liveViewBlock);
    const LiveViewAf af =
        headerSize != 0 ? readLiveViewAf(bytes, headerSize) : LiveViewAf{0, 0, false};
    afFrameWidth = static_cast<int32_t>(af.width);
    afFrameHeight = static_cast<int32_t>(af.height);
    afInFocus = af.inFocus ? 1 : 0;
    if (headerSize != 0)
        liveViewLens = readLensView(bytes, headerSize);
    liveViewFrame = static_cast<unsigned char*>(liveViewBlock) + headerSize;
    liveViewFrameLength = static_cast<uint32_t>(size - headerSize);
}

// Reads an array capability: a get for the count and element size, then a get array into a
// block from malloc, left in array.data for the caller to free.
int HeronCamera::capFetchArray(RefObj* node, uint32_t capability, CapArray& array) {
    if (!hasCapability(node, capability, HMD_CAP_TYPE_ARRAY, HMD_OP_GET))
        return 0;
    const uint64_t serial = node->serial;
    if (!capGet(node, capability, HMD_DATA_CAP_ARRAY_PTR, &array, sizeof array))
        return 0;
    node = liveNode(serial);
    if (!checkCapOperation(node, capability, HMD_OP_GET_ARRAY))
        return 0;
    const uint64_t size = uint64_t{array.count} * array.elementSize;
    if (size == 0 || size > kLargestArray)
        return 0;
    std::vector<unsigned char> elements(size);
    if (!capGetArray(node, capability, HMD_DATA_CAP_ARRAY_PTR, array, offsetof(CapArray, data),
                     elements))
        return 0;
    const uint64_t received = uint64_t{array.count} * array.elementSize;
    void* block = std::malloc(elements.size());
    if (block == nullptr || received > elements.size()) {
        std::free(block);
        return 0;
    }
    std::memcpy(block, elements.data(), elements.size());
    array.data = pointerValue(block);
    if (const CapInfo* info = getCapInfo(liveNode(serial), capability))
        platform::stdPrintf("[%.*s]\n",
                            static_cast<int>(strnlen(info->description, HMD_TEXT_LENGTH)),
                            info->description);
    return 1;
}
