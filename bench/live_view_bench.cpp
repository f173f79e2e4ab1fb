// The live-view cycle of the real windows on the offscreen platform, fed by the simulated
// Kestrel camera. Timing off (no frame pacing): frames per second of the window's own loop,
// the cost per frame split into fetch, decode, draw and display, each against a plain
// libjpeg-turbo decode of the same frames measured in the same run; and resident memory over
// many frames. Real timing (time factor 1, the camera's 30 frames per second): the frames the
// window shows per second, and the process's CPU time per second of live view.
// The same real-timing figures for the simulated Heron camera (the stand-in module alone).
// Each measurement must have decoded and shown the frames it counts; else the benchmark ends
// with status 1 and the reason.
// With every live-view aid on (window_aids_bench.h): the window's cycle and each aid's own cost
// at timing off, memory while they are switched on and off, and both cameras at real timing.
// Options: --quick runs each part briefly (few frames, short real timing), --real-timing runs
// only the real-timing parts, --aids only those with the aids, --snapshots DIR saves what the
// live-view window showed.
#include "bench_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "image_decoding.h"
#include "image_view.h"
#include "live_view_outline.h"
#include "live_view_window.h"
#include "plain_jpeg_decoder.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/sleep.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_aids_bench.h"
#include "window_globals.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Plan {
    int plainRounds; // decodes of each of the kPlainFrames frames per timed run
    int phaseFrames;
    int loopFrames;
    int loopRuns;
    int memoryFrames;
    int warmUpMs;
    int realTimeMs;
    int aidRounds;     // renderings of the stored frames per aid; the best counts
    int aidLoopFrames; // frames per run of the window's loop with every aid on
    int aidLoopRuns;   // short runs, each against plain decodes before and after it
};

constexpr Plan kFull{10, 300, 600, 3, 10000, 1500, 6000, 5, 200, 10};
constexpr Plan kQuick{1, 20, 40, 1, 400, 600, 600, 2, 40, 1};
constexpr int kPlainFrames = 30;
// Seconds per frame of a plain decode of the frames the camera delivers; each decode must give
// the frame's pixels.
double plainDecodeSeconds(FrameSize size, int rounds) {
    std::vector<std::vector<unsigned char>> frames;
    for (int i = 0; i < kPlainFrames; ++i) {
        if (liveViewStreamRef != nullptr)
            theCamera->releaseKcsRef(liveViewStreamRef);
        liveViewStreamRef = nullptr;
        theCamera->getLiveViewImage();
        requireValid(theCamera->getLiveViewSize() > 0, "the camera delivered no frame");
        frames.emplace_back(theCamera->getLiveViewBuffer(),
                            theCamera->getLiveViewBuffer() + theCamera->getLiveViewSize());
    }
    std::vector<unsigned char> pixels;
    int decoded = 0;
    const double seconds = bestSeconds(
        3,
        [&] {
            for (int round = 0; round < rounds; ++round)
                for (const auto& frame : frames)
                    decoded += decodeJpegPlain(frame.data(), frame.size(), pixels) ? 1 : 0;
        },
        [&] { decoded = 0; },
        [&] {
            requireValid(decoded == rounds * kPlainFrames &&
                             pixels.size() == std::size_t{4} * size.width * size.height,
                         "the plain decode did not decode every " + sizeText(size) + " frame");
        });
    return seconds / (static_cast<double>(rounds) * frames.size());
}

struct Phases {
    double fetch = 0;
    double decode = 0;
    double draw = 0;
    double display = 0;
};

// The window's cycle taken apart: the same calls, each timed on its own. Every frame must be
// fetched and decoded to the size of the view.
Phases phaseSeconds(int frames) {
    Phases total;
    ImageView* view = Form2->Image1();
    for (int i = 0; i < frames; ++i) {
        auto start = Clock::now();
        if (liveViewStreamRef != nullptr)
            theCamera->releaseKcsRef(liveViewStreamRef);
        liveViewStreamRef = nullptr;
        theCamera->getLiveViewImage();
        total.fetch += secondsSince(start);
        requireValid(theCamera->getLiveViewSize() > 0, "the camera delivered no frame");

        start = Clock::now();
        QImage frame = decodeLiveViewFrame(theCamera->getLiveViewBuffer(),
                                           theCamera->getLiveViewSize(), view->size());
        total.decode += secondsSince(start);
        requireValid(frame.size() == view->size(), "a frame was not decoded to the view's size");

        start = Clock::now();
        const auto outline = kestrelAfOutline(view->size(), frame.size(),
                                              {liveViewCoordWidth, liveViewCoordHeight, afFrameLeft,
                                               afFrameRight, afFrameTop, afFrameBottom});
        if (outline)
            drawAfOutline(frame, *outline, afInFocus != 0);
        total.draw += secondsSince(start);

        start = Clock::now();
        view->setImage(frame);
        platform::processPendingMessages(); // the window repaints here, as in the loop
        total.display += secondsSince(start);
    }
    for (double* phase : {&total.fetch, &total.decode, &total.draw, &total.display})
        *phase /= frames;
    return total;
}

// Saves what the live-view window shows, to look at what was measured.
void saveSnapshot(const QString& directory, FrameSize size) {
    if (directory.isEmpty())
        return;
    const QString name =
        QStringLiteral("%1/live-view-%2x%3.png").arg(directory).arg(size.width).arg(size.height);
    Form2->grab().save(name);
    std::printf("  snapshot: %s\n", qPrintable(name));
}

// The window's live view at the camera's own pace, with or without every aid on.
void benchRealTiming(FrameSize size, const Plan& plan, bool withAids) {
    const RealTiming timing = measureRealTiming(
        size, plan.warmUpMs, plan.realTimeMs, withAids ? turnEveryAidOn : std::function<void()>());
    const bool goals = size.width == 1024;
    std::printf("%s %s at real timing (the camera's %.0f frames/s)%s, over %.1f s:\n",
                heronCameraInUse() ? "Heron" : "Kestrel", sizeText(size).c_str(),
                kCameraFramesPerSecond, withAids ? " with every aid on" : "", timing.seconds);
    std::printf("  shown   %.1f frames/s%s\n", timing.shown, goals ? " (goal >= 29)" : "");
    std::printf("  CPU     %.1f %% of one core per second of live view%s\n", timing.cpuShare * 100,
                !goals     ? ""
                : withAids ? " (goal <= 15 %)"
                           : " (goal <= 10 %)");
}

void benchSize(FrameSize size, const Plan& plan, bool measureMemory,
               const QString& snapshotDirectory) {
    openWindows(size);
    Form2->show();
    theCamera->liveViewOn();
    const double plain = plainDecodeSeconds(size, plan.plainRounds);
    const Phases phases = phaseSeconds(plan.phaseFrames);
    theCamera->liveViewOff();
    double cycle = runWindowLoop(plan.loopFrames);
    for (int run = 1; run < plan.loopRuns; ++run)
        cycle = std::min(cycle, runWindowLoop(plan.loopFrames));

    std::printf("%dx%d: %.0f frames/s in the window's loop; plain decode %.3f ms\n", size.width,
                size.height, 1.0 / cycle, plain * 1e3);
    std::printf("  cycle   %.3f ms  ratio %.2f%s\n", cycle * 1e3, ratio(cycle, plain),
                size.width == 1024 ? " (goal <= 1.5)" : "");
    std::printf("  fetch   %.3f ms  ratio %.2f\n", phases.fetch * 1e3, ratio(phases.fetch, plain));
    std::printf("  decode  %.3f ms  ratio %.2f\n", phases.decode * 1e3,
                ratio(phases.decode, plain));
    std::printf("  draw    %.3f ms  ratio %.2f\n", phases.draw * 1e3, phases.draw / plain);
    std::printf("  display %.3f ms  ratio %.2f\n", phases.display * 1e3,
                ratio(phases.display, plain));
    saveSnapshot(snapshotDirectory, size);

    if (measureMemory) {
        std::size_t early = 0;
        std::size_t late = 0;
        runWindowLoop(plan.memoryFrames, [&](int seen) {
            if (early == 0 && seen >= plan.memoryFrames / 10)
                early = residentBytes();
            if (seen >= plan.memoryFrames)
                late = residentBytes();
        });
        requireValid(early != 0 && late != 0, "no resident memory read during live view");
        std::printf(
            "  resident memory over %d frames: %.1f MB at frame %d, %.1f MB at the end (%+.1f %%, "
            "goal within 5 %%)\n",
            plan.memoryFrames, early / 1e6, plan.memoryFrames / 10, late / 1e6,
            100.0 * (static_cast<double>(late) - early) / early);
    }
    closeWindows();
}

// The window's cycle with the aids, at timing off, against a plain decode of the same size's
// frames measured here.
void benchAids(FrameSize size, const Plan& plan) {
    openWindows(size);
    Form2->show();
    theCamera->liveViewOn();
    const double plain = plainDecodeSeconds(size, plan.plainRounds);
    theCamera->liveViewOff();
    std::printf("%s: plain decode %.3f ms\n", sizeText(size).c_str(), plain * 1e3);
    benchWindowAids(size, {plan.aidRounds, plan.aidLoopFrames, plan.aidLoopRuns, plan.memoryFrames},
                    plain);
    closeWindows();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CameraRemoteApplication application(argc, argv);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    platform::setSleepHook([](int) {});
    const QStringList arguments = QCoreApplication::arguments();
    const Plan& plan = arguments.contains(QStringLiteral("--quick")) ? kQuick : kFull;
    const qsizetype snapshotAt = arguments.indexOf(QStringLiteral("--snapshots"));
    const QString snapshots =
        snapshotAt > 0 && snapshotAt + 1 < arguments.size() ? arguments[snapshotAt + 1] : QString();
    const bool realTimingOnly = arguments.contains(QStringLiteral("--real-timing"));
    const bool aidsOnly = arguments.contains(QStringLiteral("--aids"));
    constexpr FrameSize kAidsSize{1024, 576};
    for (FrameSize size : {FrameSize{640, 360}, FrameSize{1024, 576}, FrameSize{1920, 1080}})
        if (!realTimingOnly && !aidsOnly)
            benchSize(size, plan, size.width == 1024, snapshots);
    if (!realTimingOnly)
        benchAids(kAidsSize, plan);
    for (FrameSize size : {FrameSize{1024, 576}, FrameSize{1920, 1080}})
        if (!aidsOnly)
            benchRealTiming(size, plan, false);
    benchRealTiming(kAidsSize, plan, true);
    useHeronCamera();
    if (!aidsOnly)
        benchRealTiming(kAidsSize, plan, false);
    benchRealTiming(kAidsSize, plan, true);
    leaveHeronCamera();
    return 0;
}
