// The control interface of the simulated camera for tests and scripts.
#include "call_recorder.h"
#include "delivery_scheduler.h"
#include "environment.h"
#include "handle_registry.h"
#include "kcsdk_sim.h"
#include "media.h"
#include "sdk_state.h"
#include "sim_media/bytes.h"

#include <algorithm>

using namespace kestrel_sdk;

namespace {

// Longest model name kept; longer names are cut to this.
constexpr size_t kModelNameLimit = 255;
// Live-view sides are clamped to 1..8192 pixels.
constexpr int kLargestLiveViewSide = 8192;

// The per-camera controls below act on device 0 only; reset alone touches every device.
Device& firstCamera() {
    return sdk().devices[0];
}

// Product and fine print share the product plane; any other part maps to the background plane.
sim_media::ScenePlane planeOf(kestrel_sim::ScenePart part) {
    switch (part) {
    case kestrel_sim::ScenePart::Subject:
        return sim_media::ScenePlane::Subject;
    case kestrel_sim::ScenePart::Product:
    case kestrel_sim::ScenePart::FinePrint:
        return sim_media::ScenePlane::Product;
    default:
        return sim_media::ScenePlane::Background;
    }
}

} // namespace

namespace kestrel_sim {

void reset() {
    SdkState& state = sdk();
    // Pending deliveries are cancelled before the devices reset, so none scheduled earlier runs on
    // the fresh state.
    scheduler().cancelAll();
    calls().clearLog();
    calls().clearFaults();
    // Reset returns to one connected camera and time factor 0, where every scaled delay is zero.
    state.connectedCameras = 1;
    state.initializeCount = 0;
    state.terminateCount = 0;
    setTimeFactor(0);
    for (Device& device : state.devices)
        device.resetCamera(kDefaultBatteryLevel);
}

void setConnectedCameras(int count) {
    // Counts are clamped to 0..2, the number of simulated devices.
    sdk().connectedCameras = std::clamp(count, 0, kMaxCameras);
}

void setModelName(const std::string& name) {
    // substr keeps at most 255 characters; shorter names are kept whole.
    firstCamera().model = name.substr(0, kModelNameLimit);
}

void setTimeFactor(double factor) {
    // Forwards to the SDK's timing, where negative factors become 0.
    kestrel_sdk::setTimeFactor(factor);
}

void failCall(const std::string& function, int nth, KcsError code) {
    calls().failCall(function, nth, code);
}

void failCallWith(const std::string& function, long long firstArgument, KcsError code) {
    calls().failCallWith(function, firstArgument, code);
}

void clearFaults() {
    calls().clearFaults();
    // Besides the recorded call faults, clears the first camera's pending download fault.
    firstCamera().capture.downloadFault.reset();
}

std::vector<Call> callLog() {
    return calls().log();
}

void clearCallLog() {
    calls().clearLog();
}

int callCount(const std::string& function) {
    return calls().count(function);
}

int liveHandles() {
    return registry().size();
}

long long handleId(KcsRef ref) {
    return HandleRegistry::idOf(ref);
}

int initializeCount() {
    return sdk().initializeCount;
}

int terminateCount() {
    return sdk().terminateCount;
}

int32_t propertyValue(uint32_t property) {
    return firstCamera().properties.value(property);
}

void setPropertyValue(uint32_t property, int32_t value) {
    firstCamera().properties.setValue(property, value);
}

void setAnnounceEvent(uint32_t event) {
    firstCamera().capture.announceEvent = event;
}

void setExtraItems(int count) {
    // Negative counts become 0.
    firstCamera().capture.extraItems = std::max(count, 0);
}

void setNextFileName(const std::string& name) {
    firstCamera().capture.nextFileName = name;
}

void setPictureSize(uint64_t bytes) {
    firstCamera().capture.pictureSize = bytes;
}

std::vector<unsigned char> lastPictureBytes() {
    return sim_media::plainCopy(firstCamera().lastPicture.get());
}

std::vector<std::string> cardFileNames() {
    return firstCamera().card.names(Storage::Card);
}

std::vector<std::string> bufferFileNames() {
    return firstCamera().card.names(Storage::Buffer);
}

uint64_t heldBytes() {
    return firstCamera().card.heldBytes();
}

uint64_t memoryHeld() {
    return sim_media::blockBytesInUse();
}

std::vector<unsigned char> cardFileBytes(const std::string& name) {
    const CardItem* item = firstCamera().card.findByName(name);
    // An unknown name passes null to plainCopy.
    return sim_media::plainCopy(item == nullptr ? nullptr : item->data.get());
}

std::vector<MadeFile> madeFiles() {
    std::vector<MadeFile> files;
    for (const MadeRecord& made : firstCamera().card.made())
        files.push_back(
            MadeFile{made.serial, made.name, made.size, made.hash, made.format == kFormatMovie});
    return files;
}

bool holdsFile(uint64_t serial) {
    return firstCamera().card.contains(serial);
}

void failDownloadAfter(uint64_t bytes, KcsError code) {
    // Replaces any earlier download fault; only one is held.
    firstCamera().capture.downloadFault = DownloadFault{bytes, code};
}

void setNotReadyFrames(int count) {
    // Negative counts become 0.
    firstCamera().liveView.notReadyFrames = std::max(count, 0);
}

void setTruncatedFrames(int count, size_t length) {
    // Negative counts become 0; the length is stored as given.
    firstCamera().liveView.truncatedFrames = std::max(count, 0);
    firstCamera().liveView.truncatedLength = length;
}

void setLiveViewSize(int width, int height) {
    // Each side is clamped on its own, so zero or negative sides become 1.
    firstCamera().liveView.width = std::clamp(width, 1, kLargestLiveViewSide);
    firstCamera().liveView.height = std::clamp(height, 1, kLargestLiveViewSide);
}

void setCoordinateSystem(int width, int height) {
    // Stored without clamping; scenePoint treats a non-positive height as aspect 1.
    firstCamera().liveView.coordinates = KcsCoordinateSystem{width, height};
}

void setLiveViewFrameRate(double framesPerSecond) {
    // Negative rates become 0, and at rate 0 the pace hands out the next frame without waiting.
    firstCamera().liveView.framesPerSecond = std::max(framesPerSecond, 0.0);
}

long long liveViewFrameNumber() {
    // -1 until a frame is taken after the pace last started or stopped.
    return firstCamera().liveView.pace.lastTaken();
}

void setFocusPoints(const std::vector<FocusPoint>& points, uint32_t reportedCount) {
    firstCamera().focus.overridePoints(points, reportedCount);
}

void setBatteryLevel(int level) {
    firstCamera().properties.setValue(KCS_PROP_BATTERY_LEVEL, level);
}

int lensPosition() {
    return firstCamera().focus.lensPosition();
}

void setLensPosition(int position) {
    firstCamera().focus.setLensPosition(position);
}

int sharpLensPosition(ScenePart part) {
    // Depends only on the scene plane, not on the camera's state.
    return sim_media::sharpLensPosition(planeOf(part));
}

int afTargetLensPosition() {
    return firstCamera().focus.targetLensPosition(firstCamera().liveView.coordinates);
}

KcsPoint scenePoint(ScenePart part) {
    const Device& camera = firstCamera();
    KcsCoordinateSystem coordinates = camera.liveView.coordinates;
    // Aspect is width over height, falling back to 1 when the height is zero or negative.
    double aspect = coordinates.height > 0 ? coordinates.width / double(coordinates.height) : 1;
    sim_media::FramePoint point =
        part == ScenePart::FinePrint
            ? sim_media::finePrintCentre(aspect)
            : sim_media::planePoint(planeOf(part), camera.focus.subjectPhase(), aspect);
    // Fractions become coordinate units, truncated toward zero; e.g. x 0.5 in a 6000-wide system
    // gives 3000.
    return KcsPoint{static_cast<int32_t>(point.x * coordinates.width),
                    static_cast<int32_t>(point.y * coordinates.height)};
}

void setPropertyChoices(uint32_t property, const std::vector<int32_t>& values, int32_t current) {
    // Replaces the choice list and current value, creating the property when missing.
    firstCamera().properties.setChoices(property, values, current);
}

void setReportedChoiceCount(uint32_t property, int32_t count) {
    // The reported count may disagree with the real choices.
    firstCamera().properties.setReportedChoiceCount(property, count);
}

void setPropertySize(uint32_t property, uint32_t size) {
    firstCamera().properties.setReportedSize(property, size);
}

} // namespace kestrel_sim
