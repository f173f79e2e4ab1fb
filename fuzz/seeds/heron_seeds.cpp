/*
 * Builds seed files for the Heron targets by running real driver operations against the simulated
 * module and taping the traffic the recorder sees. makeHeronSeeds loads the simulator's control
 * and the module's entry point once and prepares runs through a forwarding module whose entry is
 * the recorder. Each group then records a natural run and variants in which a setup function
 * reconfigures the simulator first. Every session resets the simulator, so no variant's settings
 * carry into the next. The data-delivery seeds keep the pieces handed to the data procedure
 * instead of the tape.
 */
#include "heron_seeds.h"

#include "driver_run.h"
#include "heron_module_sim.h"
#include "heron_operations.h"
#include "module_recorder.h"
#include "seed_files.h"
#include "state/shared_state.h"
#include "tape.h"

#include <algorithm>
#include <dlfcn.h>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Blocks (frames, movie chunks, lists) longer than this are cut on the tape: seeds stay small.
constexpr uint64_t kLargestBlock = 16384;
// Bytes of each delivered piece kept in a data-delivery seed.
constexpr uint64_t kPieceBytes = 2048;
// How long a recorded capture looks for its picture (its session is not replayed).
constexpr int kCaptureItemWaitMs = 5000;

using Setup = std::function<void(heron_sim::Control&)>;
using Operation = std::function<void(HeronCamera&)>;

// Both are filled once by makeHeronSeeds; session dereferences sim, so no seed may be recorded
// before it.
struct Module {
    heron_sim::Control* sim = nullptr;
    HmdEntryPoint entry = nullptr;
};

Module& module() {
    static Module loaded;
    return loaded;
}

// The tape of one run against the stand-in module, start-up and shutdown included.
std::vector<uint8_t> session(const Setup& setup, const Operation& operation,
                             int itemWaitLimitMs = 0) {
    // Reset first, then the defaults, then the variant's setup, so a setup can override the
    // live-view and movie sizes.
    heron_sim::Control& sim = *module().sim;
    sim.reset();
    sim.setLiveViewSize(160, 90);
    sim.setMovieSize(6000);
    setup(sim);
    // The recorder starts only after setup, so the simulator's configuration is not on the tape;
    // blocks longer than kLargestBlock are cut.
    module_recorder::start(module().entry, kLargestBlock);
    // Every seed but the data-delivery ones passes the default wait of 0.
    runHeron(operation, itemWaitLimitMs);
    return module_recorder::take();
}

void record(const std::string& target, const std::string& name, const Setup& setup,
            const Operation& operation) {
    writeSeed(target, name, session(setup, operation));
}

void nothing(heron_sim::Control&) {}

// Copies exactly the string's characters, so embedded NULs count only where the std::string holds
// them.
std::vector<char> block(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

void nameListSeeds() {
    record("heron_name_lists", "natural", nothing, heron_operations::nameLists);
    record(
        "heron_name_lists", "iso_three",
        [](heron_sim::Control& sim) {
            sim.setNameList(kCapability_Iso, block(std::string("100\0200\0400\0", 12)), 1);
        },
        heron_operations::nameLists);
    record(
        "heron_name_lists", "white_balance_long",
        [](heron_sim::Control& sim) {
            std::string names;
            // Each of the 18 names is followed by its own NUL, making a list longer than the
            // natural one.
            for (int i = 0; i < 18; ++i)
                names += "Fluorescent light " + std::to_string(i) + '\0';
            sim.setNameList(kCapability_WhiteBalance, block(names), 17);
            sim.setNameList(kCapability_ImageSize, block("Large\0Medium\0Small\0Tiny"), 0);
        },
        heron_operations::nameLists);
}

void afModeSeeds() {
    record("heron_af_modes", "natural", nothing, heron_operations::afModes);
    record(
        "heron_af_modes", "two_modes",
        [](heron_sim::Control& sim) {
            sim.setAfModes({0, 2}, 1);
        },
        heron_operations::afModes);
    record(
        "heron_af_modes", "unknown_codes",
        [](heron_sim::Control& sim) {
            sim.setAfModes({0, 1, 2, 3, 4, 9}, 5);
        },
        heron_operations::afModes);
}

void liveViewSeeds() {
    record("heron_live_view", "type_69", nothing, heron_operations::liveView);
    record(
        "heron_live_view", "af_area",
        [](heron_sim::Control& sim) { sim.setLiveViewHeader(6000, 4000, 600, 400, 2); },
        heron_operations::liveView);
    record(
        "heron_live_view", "other_type", [](heron_sim::Control& sim) { sim.setCameraType(1); },
        heron_operations::liveView);
    record(
        "heron_live_view", "truncated",
        [](heron_sim::Control& sim) { sim.setTruncatedFrames(1, 100); },
        heron_operations::liveView);
}

void movieSeeds() {
    record("heron_movie_read", "natural", nothing, heron_operations::movie);
    record(
        "heron_movie_read", "two_chunks",
        [](heron_sim::Control& sim) { sim.setMovieSize(5242880 + 3000); }, heron_operations::movie);
    record(
        "heron_movie_read", "long_read",
        [](heron_sim::Control& sim) { sim.setMovieReadLength(7000); }, heron_operations::movie);
    record(
        "heron_movie_read", "no_item",
        [](heron_sim::Control& sim) { sim.setMovieCreatesNoItem(true); }, heron_operations::movie);
}

void capabilitySeeds() {
    record("heron_capabilities", "natural", nothing, heron_operations::capabilities);
    record(
        "heron_capabilities", "count_changed",
        [](heron_sim::Control& sim) {
            sim.failCommand(HMD_CMD_CAP_COUNT, 0, true, HMD_ERR_CAP_COUNT_CHANGED, 2);
        },
        heron_operations::capabilities);
    record(
        "heron_capabilities", "other_shapes",
        [](heron_sim::Control& sim) {
            sim.removeCapability(HMD_OBJECT_SOURCE, kCapability_Battery);
            sim.setCapabilityShape(HMD_OBJECT_SOURCE, kCapability_AfArea, HMD_CAP_TYPE_ARRAY,
                                   HMD_OP_GET);
            sim.setCapabilityShape(HMD_OBJECT_SOURCE, kCapability_LiveView, HMD_CAP_TYPE_UNSIGNED,
                                   HMD_OP_GET);
        },
        heron_operations::capabilities);
}

void eventSeeds() {
    // Events are queued in the simulator before events reads them, among them code 999, which has
    // no named constant here.
    record("heron_events", "tree_events", nothing, [](HeronCamera& camera) {
        heron_sim::Control& sim = *module().sim;
        // The source events must carry the id of the camera's own source reference.
        const uint32_t source = camera.sourceRef->id;
        sim.addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, {0xFF, 0xD8, 0xFF, 0xD9});
        sim.injectEvent(HMD_OBJECT_SOURCE, source, HMD_EVENT_CAP_VALUE_CHANGED, kCapability_Iso);
        sim.injectEvent(HMD_OBJECT_SOURCE, source, HMD_EVENT_CAPS_CHANGED, 0);
        sim.injectEvent(HMD_OBJECT_SOURCE, source, HMD_EVENT_RECORDING_ERROR, 5);
        sim.injectEvent(HMD_OBJECT_SOURCE, source, 999, 0);
        sim.injectEvent(HMD_OBJECT_MODULE, 0, HMD_EVENT_WARMING_UP, 0);
        heron_operations::events(camera);
    });
    record("heron_events", "ui_request", nothing, [](HeronCamera& camera) {
        heron_sim::Control& sim = *module().sim;
        sim.raiseUiRequest(HMD_UI_YES_NO, "Format the card?", "Every picture is lost");
        sim.addCapabilityAndAnnounce(HMD_OBJECT_SOURCE, kCapability_Remove);
        heron_operations::events(camera);
    });
}

// The pieces of one shot delivered to the data procedure, in the data-delivery target's form.
void deliverySeed(const std::string& name, bool toFile, const heron_sim::DeliveryShape& shape) {
    TapeWriter pieces;
    // The first byte tells the target which capture path made the pieces that follow.
    pieces.u8(toFile ? 1 : 0);
    // Each piece is taped as the raw bytes of its DataInfo followed by at most kPieceBytes of
    // data: a 100000-byte piece keeps 2048. The sink captures pieces by reference, so it is
    // cleared before pieces goes out of scope.
    module_recorder::setPieceSink([&](const DataInfo& info, const void* data, uint64_t length) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&info);
        for (std::size_t i = 0; i < sizeof info; ++i)
            pieces.u8(raw[i]);
        pieces.bytes(data, std::min(length, kPieceBytes));
    });
    // The session's own tape is discarded; only the collected pieces become the seed.
    session([&](heron_sim::Control& sim) { sim.setDeliveryShape(shape); },
            [toFile](HeronCamera& camera) {
                if (toFile)
                    camera.takePictureToFile();
                else
                    camera.takePicture();
            },
            kCaptureItemWaitMs);
    module_recorder::setPieceSink({});
    writeSeed("heron_data_delivery", name, pieces.take());
}

void deliverySeeds() {
    // An empty shape keeps the simulator's default delivery.
    deliverySeed("file_data_natural", true, {});
    heron_sim::DeliveryShape pieces;
    pieces.pieces = {100000, 70000};
    deliverySeed("file_data_pieces", false, pieces);
    heron_sim::DeliveryShape rows;
    rows.imageRows = true;
    rows.bytesPerRow = 4096;
    // One piece of 256 rows, 4096 × 256 = 1048576 bytes.
    rows.pieces = {4096 * 256};
    deliverySeed("image_rows", false, rows);
    heron_sim::DeliveryShape overrun;
    overrun.overrun = 100;
    deliverySeed("overrun", true, overrun);
}

} // namespace

void makeHeronSeeds() {
    module().sim = heron_sim::attach(HERON_MODULE_PATH);
    // RTLD_NOW resolves the module's symbols at load, so a missing one fails here rather than
    // mid-run.
    void* handle = dlopen(HERON_MODULE_PATH, RTLD_NOW);
    module().entry = handle != nullptr
                         ? reinterpret_cast<HmdEntryPoint>(dlsym(handle, HMD_ENTRY_POINT_NAME))
                         : nullptr;
    // Either part missing stops seed making before any run starts.
    if (module().sim == nullptr || module().entry == nullptr)
        throw std::runtime_error("the stand-in Heron module cannot be loaded");
    prepareHeronRuns(FORWARDING_MODULE_PATH, module_recorder::entryPoint,
                     []() -> std::optional<std::string> {
                         module_recorder::noteNoConsole();
                         return std::nullopt;
                     });
    nameListSeeds();
    afModeSeeds();
    liveViewSeeds();
    movieSeeds();
    capabilitySeeds();
    eventSeeds();
    deliverySeeds();
}
