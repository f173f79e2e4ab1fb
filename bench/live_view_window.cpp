/*
 * Opens the program's main and live-view windows over the simulated Kestrel camera, or over the
 * Heron module once useHeronCamera has set the file's camera pointer, and measures the window's
 * own live-view loop. openWindows resets the simulators and creates TForm1 and TForm2, which the
 * other functions then reach through the globals Form1 and Form2. runWindowLoop needs the windows
 * open first, while measureRealTiming opens and closes them itself. Frames fetched are counted
 * from the simulator's calls to KcsDownloadLiveViewImage, and frames shown from paint events on
 * Form2's picture.
 */
#include "live_view_window.h"

#include "bench_support.h"
#include "heron_module_sim.h"
#include "image_view.h"
#include "kcsdk_sim.h"
#include "platform/message_loop.h"
#include "platform/sleep.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QEvent>
#include <QTimer>
#include <filesystem>
#include <optional>

namespace {

// Frames the window's loop may fetch without showing them (the last one, as the loop ends).
constexpr int kUnshownFrames = 2;

// The Heron camera's control while it is in use.
heron_sim::Control* heronCamera = nullptr;

// One reading taken during measureRealTiming: paints so far, process CPU seconds and the moment
// taken.
struct Sample {
    int paints;
    double cpu;
    Clock::time_point at;
};

} // namespace

std::string sizeText(FrameSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

int framesFetched() {
    return kestrel_sim::callCount("KcsDownloadLiveViewImage");
}

void openWindows(FrameSize size, bool realTiming) {
    kestrel_sim::reset();
    // While the Heron module is in use, the Kestrel simulator reports no connected camera.
    kestrel_sim::setConnectedCameras(heronCamera != nullptr ? 0 : 1);
    // realTiming picks factor 1 with the camera's 30 frames/s, or factor 0 with rate 0, for each
    // simulated camera.
    kestrel_sim::setTimeFactor(realTiming ? 1 : 0);
    kestrel_sim::setLiveViewFrameRate(realTiming ? kCameraFramesPerSecond : 0);
    kestrel_sim::setLiveViewSize(size.width, size.height);
    if (heronCamera != nullptr) {
        heronCamera->reset();
        heronCamera->setTimeFactor(realTiming ? 1 : 0);
        heronCamera->setLiveViewSize(size.width, size.height);
    }
    platform::resetQuit();
    // The new windows are kept only through Form1 and Form2, which closeWindows deletes.
    new TForm1;
    new TForm2;
    Form1->show();
}

void closeWindows() {
    delete Form2;
    Form1->close();
    delete Form1;
}

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint)
        ++paints;
    // Returning false lets every paint still reach the picture; the filter only counts.
    return false;
}

double runWindowLoop(int frames, const std::function<void(int)>& sample) {
    // Fetch counts are taken relative to this baseline, because the simulator's count spans
    // earlier runs since its last reset.
    const int first = framesFetched();
    PaintCounter counter;
    Form2->Image1()->installEventFilter(&counter);
    QTimer watcher;
    watcher.setInterval(0);
    // With interval 0 this fires on each turn of the event loop that the window's loop runs, and
    // it stops live view once enough new frames were fetched.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const int seen = framesFetched() - first;
        if (sample)
            sample(seen);
        // The stop click is sent only while liveViewRunning is set, since the watcher keeps firing
        // on later turns.
        if (seen >= frames && liveViewRunning)
            Form1->LiveViewClick();
    });
    watcher.start();
    const auto start = Clock::now();
    Form1->LiveViewClick();
    const double seconds = secondsSince(start);
    Form2->Image1()->removeEventFilter(&counter);
    const int fetched = framesFetched() - first;
    // A few fetched frames may go unpainted: with 100 fetched, at least 98 paints are required.
    requireValid(fetched >= frames && counter.paints >= fetched - kUnshownFrames,
                 "the window's loop showed " + std::to_string(counter.paints) + " of " +
                     std::to_string(fetched) + " frames");
    // For example, 2.0 s over 100 fetched frames gives 0.02 s per frame.
    return seconds / fetched;
}

RealTiming measureRealTiming(FrameSize size, int warmUpMs, int measureMs,
                             const std::function<void()>& prepare) {
    // Clears the sleep hook so the program sleeps for real, and keeps the previous hook to put
    // back at the end.
    const auto noSleepHook = platform::setSleepHook({});
    openWindows(size, true);
    if (prepare)
        prepare();
    PaintCounter counter;
    Form2->Image1()->installEventFilter(&counter);
    std::optional<Sample> first;
    std::optional<Sample> last;
    const auto sample = [&] { return Sample{counter.paints, processCpuSeconds(), Clock::now()}; };
    // With a 1500 ms warm-up and 5000 ms of measurement, the readings fall at 1.5 s and 6.5 s, and
    // the second one also stops live view.
    QTimer::singleShot(warmUpMs, [&] { first = sample(); });
    QTimer::singleShot(warmUpMs + measureMs, [&] {
        last = sample();
        Form1->LiveViewClick();
    });
    // Starts the window's loop; the call returns after the second timer's click has stopped it.
    Form1->LiveViewClick();
    Form2->Image1()->removeEventFilter(&counter);
    closeWindows();
    platform::setSleepHook(noSleepHook);
    // A reading is missing when live view ended before its timer fired.
    requireValid(first && last, "live view at real timing ended before its measurement");
    requireValid(last->paints > first->paints,
                 "live view at real timing showed no frame in " + sizeText(size));
    const double seconds = std::chrono::duration<double>(last->at - first->at).count();
    // For example, 150 paints and 0.5 CPU seconds over 5 s give 30 frames shown per second and a
    // CPU share of 0.1.
    return {seconds, (last->paints - first->paints) / seconds, (last->cpu - first->cpu) / seconds};
}

void useHeronCamera() {
    enterScratchDirectory(std::filesystem::temp_directory_path() / "camera-remote-live-view-bench");
    // std::filesystem::create_symlink throws when heron.hmd already exists in the scratch
    // directory.
    std::filesystem::create_symlink(HERON_MODULE_PATH, "heron.hmd");
    heronCamera = heron_sim::attach(HERON_MODULE_PATH);
    requireValid(heronCamera != nullptr, "the Heron module cannot be controlled");
}

void leaveHeronCamera() {
    // Only clears the pointer, so windows opened afterwards use the Kestrel simulator again.
    heronCamera = nullptr;
}

bool heronCameraInUse() {
    return heronCamera != nullptr;
}
