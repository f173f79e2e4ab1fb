#include "window_aids_bench.h"

#include "bench_support.h"
#include "camera/camera.h"
#include "control/camera_control.h"
#include "digital_crop.h"
#include "frame_pixels.h"
#include "image_decoding.h"
#include "image_view.h"
#include "magnifier.h"
#include "plain_jpeg_decoder.h"
#include "sim_media/jpeg_encoder.h"
#include "sim_media/scene_renderer.h"
#include "tform2.h"
#include "window_globals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kStoredFrames = 30;
// Frames between two switches of the aids in the memory run.
constexpr int kSwitchEvery = 40;
constexpr double kCycleGoal = 1.6;

struct Aid {
    const char* name;
    void (*turnOn)(aids::AidSettings&);
};

const Aid kEachAid[] = {
    {"histogram", [](aids::AidSettings& s) { s.histogram = true; }},
    {"peaking", [](aids::AidSettings& s) { s.peaking.on = true; }},
    {"clipping", [](aids::AidSettings& s) { s.clipping = true; }},
    {"grid", [](aids::AidSettings& s) { s.grid = aids::GridMode::Thirds; }},
    {"onion skin", [](aids::AidSettings& s) { s.onionSkin = true; }},
};

aids::AidSettings everyAid() {
    aids::AidSettings settings;
    for (const Aid& aid : kEachAid)
        aid.turnOn(settings);
    return settings;
}

// The last picture taken, for the onion skin: a still of the scene larger than any frame, so
// that it is made ready (scaled) once per frame size as after a real shot.
const QImage& lastPicture() {
    static const QImage picture = [] {
        sim_media::StillScene scene;
        scene.caption = "onion skin";
        const sim_media::Bytes jpeg =
            sim_media::encodeJpeg(sim_media::renderStill(3072, 1728, scene), 90);
        return decodePicture(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    }();
    requireValid(!picture.isNull(), "the onion skin's picture decoded");
    return picture;
}

// Frames the camera delivered, copied with what it told of them.
struct StoredFrame {
    std::vector<unsigned char> bytes;
    control::LiveViewFrame frame;
};

std::vector<StoredFrame> storeFrames() {
    control::CameraControl* control = control::CameraControl::current();
    requireValid(control != nullptr, "the program has a command layer");
    theCamera->liveViewOn();
    std::vector<StoredFrame> frames(kStoredFrames);
    for (StoredFrame& stored : frames) {
        stored.frame = control->fetchLiveViewFrame();
        requireValid(!stored.frame.empty(), "the camera delivered no frame");
        stored.bytes.assign(stored.frame.bytes, stored.frame.bytes + stored.frame.length);
        stored.frame.bytes = stored.bytes.data();
    }
    theCamera->liveViewOff();
    return frames;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// CPU seconds of this thread per frame of work(i) over that many frames, the best of the rounds
// after an untimed one (which makes buffers and the onion skin's picture ready); prepare(i)
// runs untimed before each frame.
double bestCpuSeconds(int rounds, int frames, const std::function<void(int)>& work,
                      const std::function<void(int)>& prepare = {}) {
    double best = 0;
    for (int round = -1; round < rounds; ++round) {
        double total = 0;
        for (int i = 0; i < frames; ++i) {
            if (prepare)
                prepare(i);
            const double start = threadCpuSeconds();
            work(i);
            total += threadCpuSeconds() - start;
        }
        if (round >= 0)
            best = round == 0 ? total : std::min(best, total);
    }
    return best / frames;
}

const QSize& viewPixels() {
    static const QSize pixels = Form2->Image1()->size();
    return pixels;
}

// The window's renderer over the stored frames at the view's size; every frame must come out at
// that size.
double renderSeconds(const std::vector<StoredFrame>& frames, int rounds) {
    LiveViewRenderer& renderer = Form2->liveViewRenderer();
    const QPoint centre(viewPixels().width() / 2, viewPixels().height() / 2);
    return bestCpuSeconds(rounds, static_cast<int>(frames.size()), [&](int i) {
        const QImage picture = renderer.render(frames[i].frame, viewPixels(), 1.0, centre);
        requireValid(picture.size() == viewPixels(), "a frame rendered at the view's size");
    });
}

double plainDecodeCpuSeconds(const std::vector<StoredFrame>& frames, int rounds) {
    std::vector<unsigned char> pixels;
    return bestCpuSeconds(rounds, static_cast<int>(frames.size()), [&](int i) {
        requireValid(decodeJpegPlain(frames[i].bytes.data(), frames[i].bytes.size(), pixels),
                     "a plain decode of a stored frame");
    });
}

// The window's aids with these settings over a copy of each frame as decoded for the view
// (copied untimed): the aids' own work in the renderer.
double aidSeconds(const std::vector<QImage>& decoded, const aids::AidSettings& settings,
                  int rounds) {
    aids::LiveViewAids& liveAids = Form2->liveViewRenderer().aids();
    liveAids.setSettings(settings);
    QImage work(viewPixels(), QImage::Format_RGB32);
    return bestCpuSeconds(
        rounds, static_cast<int>(decoded.size()),
        [&](int) {
            const std::vector<std::string> skipped = liveAids.apply(*aids::framePixels(work));
            requireValid(skipped.empty(), skipped.empty() ? std::string() : skipped.front());
        },
        [&](int i) { std::memcpy(work.bits(), decoded[i].constBits(), work.sizeInBytes()); });
}

// A 5x region around the centre of each whole frame scaled up into the view, as the window
// magnifies for a camera without a zoom, in place of scaling the whole frame down.
double cropSeconds(const std::vector<QImage>& whole, int rounds) {
    const QSize size = whole.front().size();
    const auto region =
        aids::magnifiedRegion(size, QRectF(QPointF(0, 0), size), aids::Magnification::Five);
    requireValid(static_cast<bool>(region), "the region magnified 5x");
    aids::DigitalCrop crop;
    QImage view(viewPixels(), QImage::Format_RGB32);
    return bestCpuSeconds(rounds, static_cast<int>(whole.size()), [&](int i) {
        const aids::SkipReason skipped =
            crop.cropInto(*aids::framePixels(whole[i]), *region, *aids::framePixels(view));
        requireValid(!skipped, skipped.value_or(""));
    });
}

// Magnified 5x around the AF frame by cropping the whole frame, as for a camera without zoom.
void cropFiveTimes() {
    LiveViewRenderer& renderer = Form2->liveViewRenderer();
    const auto region = aids::magnifiedRegion(renderer.lastSpace(), renderer.lastAfFrame(),
                                              aids::Magnification::Five);
    requireValid(static_cast<bool>(region), "the region magnified 5x");
    renderer.magnifier().show({aids::Magnification::Five, *region}, renderer.lastSpace(), true);
}

// The aids did their work on the last frame: the histogram counted it, peaking found edges.
void checkAidsWorked() {
    const aids::LiveViewAids& liveAids = Form2->liveViewRenderer().aids();
    requireValid(liveAids.histogram().pixelCount() > 0, "the histogram counted the frame");
    requireValid(liveAids.peakingCount() > 0, "peaking found edges in the frame");
}

void printCost(const char* name, double seconds, double plainDecode, const char* note = "") {
    std::printf("  %-16s %.3f ms  ratio %.2f%s\n", name, seconds * 1e3, ratio(seconds, plainDecode),
                note);
}

// The stored frames decoded as the window decodes them: to the view, and whole.
std::vector<QImage> decodedFrames(const std::vector<StoredFrame>& frames, QSize size) {
    std::vector<QImage> decoded;
    for (const StoredFrame& stored : frames) {
        decoded.push_back(decodeLiveViewFrame(stored.frame.bytes, stored.frame.length, size));
        requireValid(size.isEmpty() || decoded.back().size() == size,
                     "a frame decoded to the view");
    }
    return decoded;
}

// The renderer without aids and with all of them, each aid's and the digital crop's own cost,
// against a plain decode of the same frames.
void benchRendering(const std::vector<StoredFrame>& frames, int rounds) {
    const double plainDecode = plainDecodeCpuSeconds(frames, rounds);
    printCost("plain decode", plainDecode, plainDecode);
    Form2->liveViewRenderer().aids().setSettings({});
    printCost("render, no aid", renderSeconds(frames, rounds), plainDecode,
              " (decode to the view, AF outline)");
    const std::vector<QImage> decoded = decodedFrames(frames, viewPixels());
    turnEveryAidOn();
    for (const Aid& aid : kEachAid) {
        aids::AidSettings settings;
        aid.turnOn(settings);
        printCost(aid.name, aidSeconds(decoded, settings, rounds), plainDecode, " (own cost)");
    }
    printCost("all aids", aidSeconds(decoded, everyAid(), rounds), plainDecode,
              " (their pass together)");
    printCost("5x digital crop", cropSeconds(decodedFrames(frames, QSize()), rounds), plainDecode,
              " (own cost, cameras without zoom)");
    const double every = renderSeconds(frames, rounds);
    checkAidsWorked();
    printCost("render, all aids", every, plainDecode);
}

struct Cycle {
    double wall;  // seconds per frame, the best run
    double cpu;   // CPU seconds of this thread, which runs the window's loop, per frame: the best
    double ratio; // the median of the runs' CPU time per frame against their plain decodes
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The window's own loop with the aids as they are, in short runs, each between two plain
// decodes of the stored frames: a machine that speeds up or slows down weighs on a run and its
// plain decodes alike, and the median of the runs' ratios leaves out the few disturbed ones.
Cycle cycleSeconds(const std::vector<StoredFrame>& stored, int frames, int runs) {
    Cycle best{};
    std::vector<double> ratios;
    double plainAfter = plainDecodeCpuSeconds(stored, 1);
    for (int run = 0; run < runs; ++run) {
        const double plainBefore = plainAfter;
        const int first = framesFetched();
        const double start = threadCpuSeconds();
        const double wall = runWindowLoop(frames);
        const double cpu = (threadCpuSeconds() - start) / (framesFetched() - first);
        plainAfter = plainDecodeCpuSeconds(stored, 1);
        ratios.push_back(ratio(cpu, (plainBefore + plainAfter) / 2));
        best = run == 0 ? Cycle{wall, cpu, 0}
                        : Cycle{std::min(best.wall, wall), std::min(best.cpu, cpu), 0};
    }
    best.ratio = median(ratios);
    return best;
}

// The window's loop while the aids change every few frames: none, each alone, all of them, and
// all of them on a 5x digital crop.
void benchMemory(int frames) {
    std::vector<aids::AidSettings> steps(1);
    for (const Aid& aid : kEachAid) {
        aids::AidSettings settings;
        aid.turnOn(settings);
        steps.push_back(settings);
    }
    steps.push_back(everyAid());
    const auto cropStep = static_cast<int>(steps.size());
    std::size_t early = 0;
    std::size_t late = 0;
    int lastSwitch = 0;
    runWindowLoop(frames, [&](int seen) {
        if (seen - lastSwitch >= kSwitchEvery) {
            lastSwitch = seen;
            const int step = (seen / kSwitchEvery) % (cropStep + 1);
            LiveViewRenderer& renderer = Form2->liveViewRenderer();
            renderer.magnifier().reset();
            renderer.aids().setSettings(steps[std::min(step, cropStep - 1)]);
            if (step == cropStep)
                cropFiveTimes();
        }
        if (early == 0 && seen >= frames / 10)
            early = residentBytes();
        if (seen >= frames)
            late = residentBytes();
    });
    Form2->liveViewRenderer().magnifier().reset();
    requireValid(early != 0 && late != 0, "no resident memory read during live view");
    requireValid(frames / kSwitchEvery > cropStep, "the aids switched through every step");
    std::printf("  resident memory over %d frames, the aids switched every %d frames: %.1f MB at "
                "frame %d, %.1f MB at the end (%+.1f %%, goal flat, within 5 %%)\n",
                frames, kSwitchEvery, early / 1e6, frames / 10, late / 1e6,
                100.0 * (static_cast<double>(late) - early) / early);
}

} // namespace

void turnEveryAidOn() {
    aids::LiveViewAids& liveAids = Form2->liveViewRenderer().aids();
    liveAids.onionSkin().setPicture(lastPicture());
    liveAids.setSettings(everyAid());
}

void benchWindowAids(FrameSize size, const WindowAidsPlan& plan, double plainDecode) {
    const std::vector<StoredFrame> frames = storeFrames();
    std::printf("%s with the aids, in the window's %dx%d device pixels (CPU time per frame of "
                "%d stored frames):\n",
                sizeText(size).c_str(), Form2->Image1()->width(), Form2->Image1()->height(),
                kStoredFrames);
    benchRendering(frames, plan.renderRounds);
    turnEveryAidOn();
    const Cycle cycle = cycleSeconds(frames, plan.loopFrames, plan.loopRuns);
    checkAidsWorked();
    std::printf("  cycle, all aids  %.3f ms  ratio %.2f (goal <= %.1f; the window's loop: fetch, "
                "render, paint; the median of %d runs, each against plain decodes before and "
                "after it)\n",
                cycle.cpu * 1e3, cycle.ratio, kCycleGoal, plan.loopRuns);
    std::printf("  in wall time     %.3f ms  ratio %.2f to the plain decode's %.3f ms; %.0f "
                "frames/s\n",
                cycle.wall * 1e3, ratio(cycle.wall, plainDecode), plainDecode * 1e3,
                1.0 / cycle.wall);
    benchMemory(plan.memoryFrames);
    Form2->liveViewRenderer().aids().setSettings({});
}
