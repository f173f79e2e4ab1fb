// Interval shooting at real timing (time factor 1) with each simulated camera: a sequence of
// 100 shots at a 1 s period (5 with --quick), a Kestrel camera's pictures to the PC and a Heron
// camera's to its card (its pictures take longer than a second to reach the PC). Each shot's
// start is stamped as its command starts and compared with its slot, start + k x 1 s (start
// taken as the sequence's start returns): the largest error, the last shot's (a schedule that
// drifts shows there) and the mean. Baseline measured in the same run: a bare precise timer on
// its own 1 s grid, half a period after the slots, in the same event loop; its wake-up error is
// what the loop itself allows. Valid only when every shot was taken and its picture is there
// (files whole on the PC, items on the card) with the summary file; else the benchmark ends
// with status 1 and the reason. A full run also ends with status 1 when a start misses its
// slot by more than 20 ms.
#include "bench_support.h"
#include "control/camera_control.h"
#include "control/sequence_engine.h"
#include "heron_module_sim.h"
#include "kcsdk_sim.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPeriod = 1000ms;
constexpr double kGoalMs = 20;

struct Errors {
    double largestMs = 0;
    double lastMs = 0;
    double meanMs = 0;
};

// Each stamp's distance from start + k x period, in ms.
Errors errorsOf(const std::vector<Clock::time_point>& stamps, Clock::time_point start) {
    Errors errors;
    for (std::size_t k = 0; k < stamps.size(); ++k) {
        const double ms = std::chrono::duration<double, std::milli>(
                              stamps[k] - (start + kPeriod * static_cast<int>(k)))
                              .count();
        errors.largestMs = std::max(errors.largestMs, std::abs(ms));
        errors.lastMs = ms;
        errors.meanMs += ms / static_cast<double>(stamps.size());
    }
    return errors;
}

// A precise single-shot timer set again for each wake-up of a 1 s grid, the way the
// sequence's clock sets its timer.
class BareGrid {
  public:
    BareGrid(Clock::time_point start, int wakes) : start_(start), wakes_(wakes) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { woke(); });
        arm();
    }
    const std::vector<Clock::time_point>& stamps() const { return stamps_; }

  private:
    Clock::time_point next() const { return start_ + kPeriod * static_cast<int>(stamps_.size()); }
    void arm() {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next() - Clock::now());
        timer_.start(static_cast<int>(std::max<long long>(wait.count(), 0)));
    }
    void woke() {
        if (Clock::now() < next()) {
            arm();
            return;
        }
        stamps_.push_back(Clock::now());
        if (static_cast<int>(stamps_.size()) < wakes_)
            arm();
    }

    Clock::time_point start_;
    int wakes_;
    QTimer timer_;
    std::vector<Clock::time_point> stamps_;
};

heron_sim::Control& heronCamera() {
    static heron_sim::Control* control = heron_sim::attach(HERON_MODULE_PATH);
    requireValid(control != nullptr, "the Heron module cannot be controlled");
    return *control;
}

void freshCameras(int kestrel, int heron) {
    kestrel_sim::reset();
    kestrel_sim::setTimeFactor(1);
    kestrel_sim::setConnectedCameras(kestrel);
    heronCamera().reset();
    heronCamera().setTimeFactor(1);
    heronCamera().setConnectedCameras(heron);
}

struct Run {
    const char* name;
    control::Make make;
    control::ShotTarget target;
};

// The shots' pictures where they should be: each file on the PC whole, or a new item on the
// card for each shot.
void checkPictures(const Run& run, const control::SequenceSummary& summary, int shots,
                   std::size_t cardItemsBefore) {
    requireValid(summary.taken() == shots && summary.pictures.size() >= shots,
                 std::string(run.name) + ": " + summary.text().toStdString());
    requireValid(QFileInfo::exists(summary.file), std::string(run.name) + ": no summary file");
    if (run.target == control::ShotTarget::Card) {
        requireValid(heronCamera().items().size() >= cardItemsBefore + std::size_t(shots),
                     std::string(run.name) + ": the card lacks pictures");
        return;
    }
    for (const control::SequencePicture& picture : summary.pictures)
        requireValid(
            picture.file.size > 0 && QFileInfo(picture.file.name).size() == picture.file.size,
            std::string(run.name) + ": picture missing or cut: " + picture.file.name.toStdString());
}

// True when every start met the goal.
bool measure(const Run& run, int shots) {
    freshCameras(run.make == control::Make::Kestrel ? 1 : 0,
                 run.make == control::Make::Heron ? 1 : 0);
    control::CameraControl control;
    control.chooseFirstCamera();
    requireValid(control.activeMake() == run.make, std::string(run.name) + ": no camera");
    const std::size_t cardItemsBefore = heronCamera().items().size();
    std::vector<Clock::time_point> starts;
    QObject::connect(&control, &control::CameraControl::commandStarted,
                     [&starts] { starts.push_back(Clock::now()); });
    QEventLoop loop;
    QObject::connect(&control.sequence(), &control::SequenceEngine::finished, &loop,
                     &QEventLoop::quit);
    control::SequenceRequest request;
    request.period = std::chrono::duration<double>(kPeriod).count();
    request.count = shots;
    request.target = run.target;
    const control::PlanCheck check = control.sequence().start(request);
    // The slots' origin: the sequence sets it inside start(), after asking the camera.
    const Clock::time_point start = Clock::now();
    requireValid(check.plan && check.warnings.isEmpty(),
                 std::string(run.name) + ": " + check.refusal.toStdString() +
                     check.warnings.join(' ').toStdString());
    const BareGrid grid(start + kPeriod / 2, shots);
    QTimer::singleShot(kPeriod * (shots + 30), &loop, &QEventLoop::quit);
    loop.exec();
    const Clock::time_point gridEnd = start + kPeriod * shots + 1s;
    while (static_cast<int>(grid.stamps().size()) < shots && Clock::now() < gridEnd)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    requireValid(!control.sequence().running(), std::string(run.name) + ": did not end in time");
    checkPictures(run, control.sequence().summary(), shots, cardItemsBefore);
    requireValid(static_cast<int>(starts.size()) == shots, std::string(run.name) + ": shots");
    requireValid(static_cast<int>(grid.stamps().size()) == shots,
                 std::string(run.name) + ": the bare timer did not run along");
    const Errors errors = errorsOf(starts, start);
    const Errors bare = errorsOf(grid.stamps(), start + kPeriod / 2);
    std::printf("%-26s %d shots at 1 s: largest start error %6.2f ms, last shot %+6.2f ms, "
                "mean %+6.2f ms; bare timer's largest %5.2f ms (ratio %.2f)\n",
                run.name, shots, errors.largestMs, errors.lastMs, errors.meanMs, bare.largestMs,
                ratio(std::max(errors.largestMs, 0.001), std::max(bare.largestMs, 0.001)));
    return errors.largestMs <= kGoalMs && std::abs(errors.lastMs) <= kGoalMs;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool quick = quickRun(argc, argv);
    const int shots = quick ? 5 : 100;
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    enterScratchDirectory(std::filesystem::temp_directory_path() / "camera-remote-sequence-bench");
    std::filesystem::create_symlink(HERON_MODULE_PATH, "heron.hmd");
    bool met = true;
    for (const Run& run :
         {Run{"Kestrel, pictures to the PC", control::Make::Kestrel, control::ShotTarget::Pc},
          Run{"Heron, pictures to the card", control::Make::Heron, control::ShotTarget::Card}})
        met = measure(run, shots) && met;
    if (!met)
        std::printf("a start missed its slot by more than %.0f ms\n", kGoalMs);
    return met || quick ? 0 : 1;
}
