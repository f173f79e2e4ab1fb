// The live-view cycle of the real windows on the offscreen platform, fed by the simulated
// Kestrel camera. Timing off (no frame pacing): frames per second of the window's own loop,
// the cost per frame split into fetch, decode, draw and display, each against a plain
// libjpeg-turbo decode of the same frames measured in the same run; and resident memory over
// many frames. Real timing (time factor 1, the camera's 30 frames per second): the frames the
// window shows per second, and the process's CPU time per second of live view.
// The same real-timing figures for the simulated Heron camera (the stand-in module alone).
// Each measurement must have decoded and shown the frames it counts; else the benchmark ends
// with status 1 and the reason.
// Options: --quick runs each part briefly (few frames, short real timing), --real-timing runs
// only the real-timing part, --snapshots DIR saves what the live-view window showed.
#include "bench_support.h"
#include "camera/camera.h"
#include "camera_remote_application.h"
#include "heron_module_sim.h"
#include "image_decoding.h"
#include "image_view.h"
#include "kcsdk_sim.h"
#include "live_view_outline.h"
#include "plain_jpeg_decoder.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/sleep.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Plan {
    int plainRounds; // decodes of each of the kPlainFrames frames per timed run
    int phaseFrames;
    int loopFrames;
    int loopRuns;
    int memoryFrames;
    int warmUpMs;
    int realTimeMs;
};

constexpr Plan kFull{10, 300, 600, 3, 10000, 1500, 6000};
constexpr Plan kQuick{1, 20, 40, 1, 400, 600, 600};
constexpr double kCameraFramesPerSecond = 30;
constexpr int kPlainFrames = 30;
// Frames the window's loop may fetch without showing them (the last one, as the loop ends).
constexpr int kUnshownFrames = 2;

struct FrameSize {
    int width;
    int height;
};

std::string sizeText(FrameSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int framesFetched() {
    return kestrel_sim::callCount("KcsDownloadLiveViewImage");
}

// The Heron camera's control, once a directory holding its module is the working directory.
heron_sim::Control* heronCamera = nullptr;

void openWindows(FrameSize size, bool realTiming = false) {
    kestrel_sim::reset();
    kestrel_sim::setConnectedCameras(heronCamera != nullptr ? 0 : 1);
    kestrel_sim::setTimeFactor(realTiming ? 1 : 0);
    kestrel_sim::setLiveViewFrameRate(realTiming ? kCameraFramesPerSecond : 0);
    kestrel_sim::setLiveViewSize(size.width, size.height);
    platform::resetQuit();
    new TForm1;
    new TForm2;
    Form1->show();
}

void closeWindows() {
    delete Form2;
    Form1->close();
    delete Form1;
}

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

// Counts the paints of the live-view picture: each new frame is painted once.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the window's own live-view loop for a number of frames; calls sample after each
// frame with the frame count. Returns seconds per frame. The loop must have shown the frames
// it fetched.
double runWindowLoop(int frames, const std::function<void(int)>& sample = {}) {
    const int first = framesFetched();
    PaintCounter counter;
    Form2->Image1()->installEventFilter(&counter);
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const int seen = framesFetched() - first;
        if (sample)
            sample(seen);
        if (seen >= frames && liveViewRunning)
            Form1->LiveViewClick();
    });
    watcher.start();
    const auto start = Clock::now();
    Form1->LiveViewClick();
    const double seconds = secondsSince(start);
    Form2->Image1()->removeEventFilter(&counter);
    const int fetched = framesFetched() - first;
    requireValid(fetched >= frames && counter.paints >= fetched - kUnshownFrames,
                 "the window's loop showed " + std::to_string(counter.paints) + " of " +
                     std::to_string(fetched) + " frames");
    return seconds / fetched;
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

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

struct Sample {
    int paints;
    double cpu;
    Clock::time_point at;
};

// The window's live view at the camera's own pace, with the program's real sleeps: after a
// warm-up (the camera's start-up), the frames shown per second and the CPU time per second.
void benchRealTiming(FrameSize size, const Plan& plan) {
    const auto noSleepHook = platform::setSleepHook({});
    openWindows(size, true);
    PaintCounter counter;
    Form2->Image1()->installEventFilter(&counter);
    std::optional<Sample> first;
    std::optional<Sample> last;
    const auto sample = [&] { return Sample{counter.paints, processCpuSeconds(), Clock::now()}; };
    QTimer::singleShot(plan.warmUpMs, [&] { first = sample(); });
    QTimer::singleShot(plan.warmUpMs + plan.realTimeMs, [&] {
        last = sample();
        Form1->LiveViewClick();
    });
    Form1->LiveViewClick();
    requireValid(first && last, "live view at real timing ended before its measurement");
    const double seconds = std::chrono::duration<double>(last->at - first->at).count();
    requireValid(last->paints > first->paints,
                 "live view at real timing showed no frame in " + sizeText(size));
    const double shown = (last->paints - first->paints) / seconds;
    const double cpuShare = (last->cpu - first->cpu) / seconds;
    std::printf("%s %dx%d at real timing (the camera's %.0f frames/s), over %.1f s:\n",
                heronCamera != nullptr ? "Heron" : "Kestrel", size.width, size.height,
                kCameraFramesPerSecond, seconds);
    std::printf("  shown   %.1f frames/s%s\n", shown, size.width == 1024 ? " (goal >= 29)" : "");
    std::printf("  CPU     %.1f %% of one core per second of live view%s\n", cpuShare * 100,
                size.width == 1024 ? " (goal <= 10 %)" : "");
    Form2->Image1()->removeEventFilter(&counter);
    closeWindows();
    platform::setSleepHook(noSleepHook);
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

// Live view of the Heron camera alone at real timing: its module linked into a working
// directory of its own, from where the program loads it.
void benchHeronRealTiming(FrameSize size, const Plan& plan) {
    enterScratchDirectory(std::filesystem::temp_directory_path() / "camera-remote-live-view-bench");
    std::filesystem::create_symlink(HERON_MODULE_PATH, "heron.hmd");
    heronCamera = heron_sim::attach(HERON_MODULE_PATH);
    requireValid(heronCamera != nullptr, "the Heron module cannot be controlled");
    heronCamera->reset();
    heronCamera->setTimeFactor(1);
    heronCamera->setLiveViewSize(size.width, size.height);
    benchRealTiming(size, plan);
    heronCamera = nullptr;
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
    for (FrameSize size : {FrameSize{640, 360}, FrameSize{1024, 576}, FrameSize{1920, 1080}})
        if (!realTimingOnly)
            benchSize(size, plan, size.width == 1024, snapshots);
    for (FrameSize size : {FrameSize{1024, 576}, FrameSize{1920, 1080}})
        benchRealTiming(size, plan);
    benchHeronRealTiming(FrameSize{1024, 576}, plan);
    return 0;
}
