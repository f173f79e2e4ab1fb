/*
 * Writes the Kestrel seed files by driving one KestrelCamera against the simulated SDK inside a
 * fresh temporary working directory. makeKestrelSeeds silences output and sleeps, resets the
 * simulator and then calls settingSeeds, liveViewSeeds and fileSeeds in that order on the same
 * camera. The live-view step switches live view off before the capture step starts. Every seed
 * goes through writeSeed. The corpus folder was made absolute when it was set, so seeds still land
 * there after the working directory moves to the temporary one.
 */
#include "kestrel_seeds.h"

#include "kcsdk_sim.h"
#include "kestrel/kestrel_camera.h"
#include "kestrel/kestrel_state.h"
#include "platform/debug_output.h"
#include "platform/sleep.h"
#include "platform/standard_output.h"
#include "seed_files.h"
#include "state/shared_state.h"
#include "tape.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Bytes of a raw picture kept as a seed: its header and the start of its sensor data.
constexpr std::size_t kRawSeedBytes = 4096;
// Display sizes put in front of a frame for the JPEG target: the live-view window's image.
constexpr uint16_t kDisplayWidth = 640;
constexpr uint16_t kDisplayHeight = 360;

// Pairs a seed file name with the SDK property whose description and current value are recorded
// under it.
struct Setting {
    const char* name;
    uint32_t property;
};

// Each entry's position is written as the first byte of its list seed, so reordering this array
// changes what those seeds contain.
constexpr Setting kSettings[] = {{"iso", KCS_PROP_ISO},
                                 {"quality", KCS_PROP_IMAGE_QUALITY},
                                 {"white_balance", KCS_PROP_WHITE_BALANCE},
                                 {"af_mode", KCS_PROP_LIVE_VIEW_AF_MODE}};

// For each setting, reads the property description and the current value, then writes two seeds:
// the bare choice values, and a list tape of index, a zero byte, count, current value, position of
// the current value, and the values.
void settingSeeds(KestrelCamera& camera) {
    for (std::size_t index = 0; index < std::size(kSettings); ++index) {
        const Setting& setting = kSettings[index];
        PropertyDesc desc{};
        KcsGetPropertyDesc(camera.camera, setting.property, &desc);
        int32_t current = 0;
        KcsGetPropertyData(camera.camera, setting.property, 0, sizeof current, &current);
        // Bounds both loops over desc.values: a description with 200 elements gives 128, and one
        // with -1 gives 0.
        const int32_t count = std::clamp(desc.numElements, 0, 128);
        TapeWriter names;
        for (int32_t i = 0; i < count; ++i)
            names.i32(desc.values[i]);
        writeSeed("kestrel_setting_names", setting.name, names.take());
        // If the current value is not among the first count choices, find returns the end, so the
        // recorded position equals count (for example, 5 of 5).
        const auto found = std::find(desc.values, desc.values + count, current);
        TapeWriter list;
        list.u8(static_cast<uint8_t>(index));
        list.u8(0);
        list.i32(count);
        list.i32(current);
        list.i32(static_cast<int32_t>(found - desc.values));
        for (int32_t i = 0; i < count; ++i)
            list.i32(desc.values[i]);
        writeSeed("kestrel_setting_lists", setting.name, list.take());
    }
}

// The focus information of a frame in focus, up to its last point, and the frame itself.
void liveViewSeeds(KestrelCamera& camera) {
    // Autofocus runs before the frame is fetched, so the focus information read next belongs to a
    // focused frame and liveViewFrame is filled.
    camera.liveViewOn();
    camera.autoFocus();
    camera.getLiveViewImage();
    FocusInfo focus{};
    KcsGetPropertyData(camera.camera, KCS_PROP_FOCUS_INFO, 0, sizeof focus, &focus);
    // The seed keeps the record's header and only the counted points: with 3 points it is
    // offsetof(FocusInfo, points) + 3 * sizeof(FocusPoint) bytes.
    const std::size_t points = std::min<std::size_t>(focus.pointCount, KCS_MAX_FOCUS_POINTS);
    const auto* record = reinterpret_cast<const uint8_t*>(&focus);
    writeSeed("kestrel_focus_scan", "in_focus",
              std::vector<uint8_t>(record, record + offsetof(FocusInfo, points) +
                                               points * sizeof(FocusPoint)));
    const std::vector<uint8_t> frame(camera.liveViewFrame,
                                     camera.liveViewFrame + camera.liveViewFrameLength);
    writeSeed("picture_decoding", "kestrel_live_view_frame.jpg", frame);
    // The JPEG target's tape is the display width and height as two u16 values, followed by the
    // frame's bytes.
    TapeWriter scaled;
    scaled.u16(kDisplayWidth);
    scaled.u16(kDisplayHeight);
    scaled.append(frame);
    writeSeed("jpeg_decoding", "kestrel_live_view_frame", scaled.take());
    // Releases the stream reference that live view left in the shared variable and clears it,
    // before live view is switched off.
    KcsRelease(liveViewStreamRef);
    liveViewStreamRef = nullptr;
    camera.liveViewOff();
}

// The camera's names of a two-file shot (raw and JPEG), and the raw file's start.
void fileSeeds(KestrelCamera& camera) {
    camera.listQuality();
    // Selects the first quality entry whose bits 8 to 12 are not all set; if none qualifies, the
    // quality is left as it is.
    for (int32_t i = 0; i < camera.qualityCount; ++i)
        if (((static_cast<uint32_t>(camera.qualityDesc.values[i]) >> 8) & 0x1F) != 0x1F) {
            camera.setQuality(i);
            break;
        }
    // The shared imagesPerShot is set to 2 before the capture, matching the two files of the shot.
    imagesPerShot = 2;
    camera.takePictureToFile();
    // Every saved name becomes a name seed. A file longer than 4096 bytes also gives a picture
    // seed of its first 4096 bytes; smaller files give none.
    for (const auto& name : savedFileNames) {
        const std::string text(name);
        writeSeed("kestrel_file_names", text, std::vector<uint8_t>(text.begin(), text.end()));
        std::vector<uint8_t> bytes = readFile(text);
        if (bytes.size() > kRawSeedBytes) {
            bytes.resize(kRawSeedBytes);
            writeSeed("picture_decoding", "kestrel_picture_start_" + text, bytes);
        }
    }
}

} // namespace

void makeKestrelSeeds() {
    // mkdtemp fills in the XXXXXX in place. If it fails, the function returns without writing any
    // seed.
    char pattern[] = "/tmp/kestrel-seeds-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return;
    // The files of the capture are written here, so readFile can open them by the relative names
    // the camera reports.
    std::filesystem::current_path(pattern);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    platform::setSleepHook([](int) {});
    kestrel_sim::reset();
    kestrel_sim::setLiveViewSize(160, 90);
    KestrelCamera camera;
    settingSeeds(camera);
    liveViewSeeds(camera);
    fileSeeds(camera);
    // An unreadable fallback picture gives an empty vector, so an empty seed file is written.
    writeSeed("picture_decoding", "fallback_picture.png", readFile(FALLBACK_PICTURE_PATH));
}
