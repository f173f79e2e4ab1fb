// The test control of the simulated camera, returned by the module's extra export.
#include "body_shutter.h"
#include "events.h"
#include "heron_module_sim.h"
#include "lens_controls.h"
#include "live_view.h"
#include "module_state.h"
#include "sim_media/bytes.h"
#include "sim_media/scene_layout.h"
#include "stored_items.h"

#include <algorithm>
#include <cstdio>

using namespace heron_module;

namespace {

// Leaves room for the terminating zero in a text field of HMD_TEXT_LENGTH bytes.
constexpr size_t kNameLimit = HMD_TEXT_LENGTH - 1;
// Live-view frame sides from the test control are clamped into 16 to 4096 pixels; a width of 8
// becomes 16.
constexpr int kSmallestFrameSide = 16;
constexpr int kLargestFrameSide = 4096;

// Every per-camera control acts on camera 0, whatever the connected camera count.
CameraState& firstCamera() {
    return state().cameras[0];
}

// Product and fine print share the product plane, so both are sharp at the same lens position. Any
// part not listed falls back to the background plane.
sim_media::ScenePlane planeOf(heron_sim::ScenePart part) {
    switch (part) {
    case heron_sim::ScenePart::Subject:
        return sim_media::ScenePlane::Subject;
    case heron_sim::ScenePart::Product:
    case heron_sim::ScenePart::FinePrint:
        return sim_media::ScenePlane::Product;
    default:
        return sim_media::ScenePlane::Background;
    }
}

// The movie kind decides the extension before the file type does; any other type gets DAT. The
// shot number is used up as a real shot would use it, so added items and shots draw from one
// numbering sequence.
std::string addedItemName(CameraState& camera, uint32_t kinds, uint32_t fileType) {
    const char* extension = (kinds & HMD_DATA_KIND_MOVIE) != 0 ? "MOV"
                            : fileType == HMD_FILE_JPEG        ? "JPG"
                            : fileType == HMD_FILE_RAW         ? "HRW"
                                                               : "DAT";
    char name[32];
    std::snprintf(name, sizeof name, "HRN_%04d.%s", ++camera.shotNumber % 10000, extension);
    return name;
}

// Implements heron_sim::Control by reading and writing the module state directly, mostly that of
// the first camera.
class ControlImpl final : public heron_sim::Control {
  public:
    void reset() override { state().reset(); }
    void setConnectedCameras(int count) override {
        // Counts outside 0 to kMaxCameras are clamped; -1 gives no connected cameras.
        state().connectedCameras = std::clamp(count, 0, kMaxCameras);
    }
    void setSourceIds(const std::vector<uint32_t>& ids) override { state().sourceIdOverride = ids; }
    void setTimeFactor(double factor) override { heron_module::setTimeFactor(factor); }
    void setModelName(const std::string& name) override {
        // Names longer than the text field are cut to kNameLimit characters.
        firstCamera().model = name.substr(0, kNameLimit);
    }
    void setCameraType(uint32_t type) override { firstCamera().cameraType = type; }
    void setBatteryLevel(int32_t level) override { firstCamera().battery = level; }

    void failCommand(uint32_t command, uint32_t param, bool anyParam, int32_t result,
                     int times) override {
        // Fault settings are forwarded as given to the fault table, which decides how command,
        // param, anyParam and times are matched and counted.
        state().faults.failCommand(command, param, anyParam, result, times);
    }
    void acceptCommandWith(uint32_t command, uint32_t param, bool anyParam, int32_t result,
                           int times) override {
        state().faults.acceptCommandWith(command, param, anyParam, result, times);
    }
    void failCompletion(uint32_t command, uint32_t param, int32_t result, int times) override {
        state().faults.failCompletion(command, param, result, times);
    }
    void setCompleteDuringCall(bool during) override { state().completeDuringCall = during; }
    void setCompletionDelayPolls(int polls) override {
        // Negative poll counts are raised to zero.
        state().completionDelayPolls = std::max(polls, 0);
    }
    void failPolls(int32_t result, int times) override { state().faults.failPolls(result, times); }
    void duplicateNextCompletion(uint32_t command, uint32_t param) override {
        state().faults.duplicateNextCompletion(command, param);
    }
    void clearFaults() override {
        state().faults.clear();
        // The completion delay is kept outside the fault table, so clearing faults zeroes it here
        // as well.
        state().completionDelayPolls = 0;
    }

    void removeCapability(uint32_t objectType, uint32_t capability) override {
        state().capabilities.remove(objectType, capability);
    }
    void setCapabilityShape(uint32_t objectType, uint32_t capability, uint32_t type,
                            uint32_t operations) override {
        state().capabilities.reshape(objectType, capability, type, operations);
    }
    void addCapabilityAndAnnounce(uint32_t objectType, uint32_t capability) override {
        state().capabilities.add(objectType, capability);
        // Adds the capability, then queues a caps-changed event with data 0 for every open object
        // of that type.
        queueEvent([objectType](const OpenObject& object) { return object.type == objectType; },
                   HMD_EVENT_CAPS_CHANGED, 0);
    }
    int64_t capabilityValue(uint32_t capability) override;

    void injectEvent(uint32_t objectType, uint32_t objectId, uint32_t event,
                     uint64_t data) override {
        // The event goes to open objects that match both the type and the id they were opened
        // under.
        queueEvent(
            [objectType, objectId](const OpenObject& object) {
                return object.type == objectType && object.id == objectId;
            },
            event, data);
    }
    void raiseUiRequest(uint32_t type, const std::string& prompt,
                        const std::string& detail) override {
        queueUiRequest(type, prompt, detail);
    }
    std::vector<uint32_t> uiAnswers() override { return state().uiAnswers; }

    std::vector<heron_sim::Command> commandLog() override { return state().log.entries(); }
    void clearCommandLog() override { state().log.clear(); }
    int commandCount(uint32_t command) override { return state().log.count(command); }
    int openObjects() override { return state().objects.count(); }
    std::vector<heron_sim::OpenObject> openObjectList() override;
    std::vector<int32_t> dataProcAnswers() override { return state().dataProcAnswers; }

    std::vector<heron_sim::Item> items() override;
    std::vector<unsigned char> lastPictureBytes() override {
        // Copies the bytes of the first camera's most recent shot file.
        return sim_media::plainCopy(firstCamera().lastPicture.get());
    }
    std::vector<heron_sim::MadeFile> madeFiles() override;
    bool holdsItem(uint32_t id) override { return firstCamera().findItem(id) != nullptr; }
    // Not tied to a camera: reports sim_media's own count of block bytes in use.
    uint64_t memoryHeld() override { return sim_media::blockBytesInUse(); }
    uint32_t addItem(uint32_t kinds, uint32_t fileType, bool inMemory,
                     const std::vector<unsigned char>& bytes) override;
    void setNextItemKinds(uint32_t kinds) override { firstCamera().capture.nextKinds = kinds; }
    void setDeliveryShape(const heron_sim::DeliveryShape& shape) override {
        firstCamera().capture.delivery = shape;
    }
    // makeShotItems treats zero as the natural size of each file.
    void setPictureSize(uint64_t bytes) override { firstCamera().capture.pictureSize = bytes; }
    void setShotsCreateNoItem(bool none) override { firstCamera().capture.noItem = none; }

    void setLiveViewSize(int width, int height) override {
        // Each side is clamped on its own, so 10 by 5000 becomes 16 by 4096.
        firstCamera().liveView.width = std::clamp(width, kSmallestFrameSide, kLargestFrameSide);
        firstCamera().liveView.height = std::clamp(height, kSmallestFrameSide, kLargestFrameSide);
    }
    void setLiveViewFrameRate(double framesPerSecond) override {
        // Negative rates become 0.
        firstCamera().liveView.framesPerSecond = std::max(framesPerSecond, 0.0);
    }
    void setLiveViewHeader(uint16_t coordWidth, uint16_t coordHeight, uint16_t afWidth,
                           uint16_t afHeight, uint8_t focusState) override {
        firstCamera().liveView.header =
            LiveViewHeader{coordWidth, coordHeight, afWidth, afHeight, focusState};
    }
    void setTruncatedFrames(int count, std::size_t length) override {
        // A negative count becomes zero; the length is stored as given.
        firstCamera().liveView.truncatedFrames = std::max(count, 0);
        firstCamera().liveView.truncatedLength = length;
    }

    void setMovieSize(uint64_t bytes) override { firstCamera().movie.nextSize = bytes; }
    void setMovieReadLength(int64_t length) override {
        // Any negative length is stored as -1.
        firstCamera().movie.readLengthOverride = length < 0 ? -1 : length;
    }
    void setMovieCreatesNoItem(bool none) override { firstCamera().movie.createsNoItem = none; }
    int movieReads() override { return firstCamera().movie.reads; }
    bool movieReadAbandoned() override { return firstCamera().movie.abandoned; }

    void setNameList(uint32_t capability, const std::vector<char>& block,
                     uint32_t current) override {
        // Ignored for a capability that has no name list.
        if (NameList* list = firstCamera().settings.nameList(capability))
            *list = NameList::fromBlock(block, current);
    }
    void setAfModes(const std::vector<uint32_t>& codes, uint32_t current) override {
        // The current code is stored alongside the list as given.
        firstCamera().settings.afModes = codes;
        firstCamera().settings.afModeCurrent = current;
    }
    void setExposureSteps(const std::vector<int32_t>& thirds, uint32_t current) override {
        // The current step is stored alongside the list as given.
        firstCamera().settings.exposureSteps = thirds;
        firstCamera().settings.exposureCurrent = current;
    }
    int32_t exposureThirds() override { return firstCamera().settings.exposureThirds(); }

    int lensPosition() override { return firstCamera().lens.position; }
    void setLensPosition(int position) override {
        // Clamped between the nearest position and infinity.
        firstCamera().lens.position =
            std::clamp(position, sim_media::kLensNearest, sim_media::kLensInfinity);
    }
    int sharpLensPosition(heron_sim::ScenePart part) override {
        return sim_media::sharpLensPosition(planeOf(part));
    }
    int afTargetLensPosition() override {
        return heron_module::afTargetLensPosition(firstCamera());
    }
    heron_sim::AfSpacePoint scenePoint(heron_sim::ScenePart part) override;
    // Presses the body shutter of camera 0.
    bool pressBodyShutter() override { return heron_module::pressBodyShutter(0); }
};

// Finds the point in frame fractions using the AF space's aspect, then scales it to AF-space
// units, truncating. For example, x 0.5 lands at half of HMD_AF_SPACE_WIDTH, rounded down.
heron_sim::AfSpacePoint ControlImpl::scenePoint(heron_sim::ScenePart part) {
    const double aspect = double(HMD_AF_SPACE_WIDTH) / HMD_AF_SPACE_HEIGHT;
    // Fine print has a fixed centre. Other parts use their plane's point for the camera's current
    // subject phase, so those points move with the phase.
    sim_media::FramePoint point =
        part == heron_sim::ScenePart::FinePrint
            ? sim_media::finePrintCentre(aspect)
            : sim_media::planePoint(planeOf(part), subjectPhaseOf(firstCamera()), aspect);
    return heron_sim::AfSpacePoint{static_cast<uint32_t>(point.x * HMD_AF_SPACE_WIDTH),
                                   static_cast<uint32_t>(point.y * HMD_AF_SPACE_HEIGHT)};
}

// Name-list capabilities are answered first, with their list's current value, and then the fixed
// cases. -1 stands for a capability this control does not report.
int64_t ControlImpl::capabilityValue(uint32_t capability) {
    const CameraState& camera = firstCamera();
    if (const NameList* list = firstCamera().settings.nameList(capability))
        return list->current();
    switch (capability) {
    case kCapability_ModuleMode:
        return state().moduleMode;
    case kCapability_Battery:
        return camera.battery;
    case kCapability_CameraType:
        return camera.cameraType;
    case kCapability_SaveTarget:
        return camera.saveTarget;
    case kCapability_AfArea:
        return camera.settings.afArea;
    case kCapability_AfMode:
        return camera.settings.afModeCurrent;
    case kCapability_ExposureCompensation:
        return camera.settings.exposureCurrent;
    case kCapability_LiveView:
        return camera.liveView.on ? 1 : 0;
    case kCapability_ContrastAf:
        return focusHeld(camera.liveView) ? 1 : 0;
    case kCapability_MovieRecord:
        return camera.movie.recording ? 1 : 0;
    case kCapability_AfPoint:
    case kCapability_LiveViewZoom:
    case kCapability_ZoomCentre:
        // These three rely on lensCapabilityValue giving a value for each of them.
        return *lensCapabilityValue(camera, capability);
    default:
        return -1;
    }
}

// Returns one entry per item of camera 0, in stored order.
std::vector<heron_sim::Item> ControlImpl::items() {
    std::vector<heron_sim::Item> held;
    for (const StoredItem& item : firstCamera().items) {
        // Movies are flattened with all() into this local, declared outside the condition so that
        // its address stays valid for plainCopy. Other items copy their plain bytes.
        const sim_media::Bytes movie =
            item.movie != nullptr ? item.movie->all() : sim_media::Bytes();
        std::vector<unsigned char> bytes =
            sim_media::plainCopy(item.movie != nullptr ? &movie : item.bytes.get());
        held.push_back(
            heron_sim::Item{item.id, item.kinds, item.fileType, item.inMemory, std::move(bytes)});
    }
    return held;
}

std::vector<heron_sim::OpenObject> ControlImpl::openObjectList() {
    std::vector<heron_sim::OpenObject> list;
    // The always-true predicate yields every open handle; each handle is then looked up for its
    // fields.
    for (uint64_t handle : state().objects.matching([](const OpenObject&) { return true; })) {
        const OpenObject* object = state().objects.find(handle);
        list.push_back(heron_sim::OpenObject{object->type, object->id, object->itemId});
    }
    return list;
}

std::vector<heron_sim::MadeFile> ControlImpl::madeFiles() {
    std::vector<heron_sim::MadeFile> files;
    // One entry per made record of camera 0, with its stored size and hash.
    for (const MadeRecord& made : firstCamera().made)
        files.push_back(heron_sim::MadeFile{made.id, made.name, made.kinds, made.fileType,
                                            made.inMemory, made.size, made.hash});
    return files;
}

// Movie bytes become a MovieContent of their full length; other kinds become the item's plain
// bytes. The item goes to camera 0 and its new id is returned. It has no thumbnail or origin, so
// thumbnailOf gives it a plain thumbnail.
uint32_t ControlImpl::addItem(uint32_t kinds, uint32_t fileType, bool inMemory,
                              const std::vector<unsigned char>& bytes) {
    CameraState& camera = firstCamera();
    StoredItem item;
    item.kinds = kinds;
    item.fileType = fileType;
    item.inMemory = inMemory;
    item.name = addedItemName(camera, kinds, fileType);
    sim_media::Bytes kept(bytes.begin(), bytes.end());
    if ((kinds & HMD_DATA_KIND_MOVIE) != 0)
        item.movie = std::make_shared<const MovieContent>(std::move(kept), bytes.size());
    else
        item.bytes = std::make_shared<const sim_media::Bytes>(std::move(kept));
    return storeItem(0, std::move(item));
}

} // namespace

// A function-local static, so every call returns the same control, constructed on first use.
heron_sim::Control* HeronSimulatorControl(void) {
    static ControlImpl control;
    return &control;
}
