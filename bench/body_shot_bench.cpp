// Pictures taken with a camera's own shutter button, with the simulated Heron camera alone at
// its real timing (time factor 1) and the command layer as the program runs it, real sleeps:
// - idle: the CPU time of the process over a stretch without commands, while the command layer
//   polls the camera every polling period; valid when it polled about once a period;
// - shutter to shown: from the body's shutter to the picture signalled for the window, against
//   "Take Picture" of a picture of the same size, from the click to its picture; valid when
//   every picture arrived whole, byte for byte as the camera made it.
// The goals: idle polling under 1 % of a core, and a body shot at most one polling period
// slower than "Take Picture". --quick runs each part briefly.
#include "bench_support.h"
#include "camera_remote_application.h"
#include "control/body_shot_watch.h"
#include "control/camera_control.h"
#include "heron_module_sim.h"
#include "kcsdk_sim.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

namespace {

struct Plan {
    int idleMs;
    int shots;
};

constexpr Plan kFull{20000, 10};
constexpr Plan kQuick{2000, 2};
constexpr uint64_t kPictureBytes = 4 * 1024 * 1024;
constexpr int kShotLimitMs = 10000;
constexpr double kIdleGoalPercent = 1.0;

using control::CameraControl;
using control::Command;
using control::CommandResult;

void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool samePicture(const QByteArray& picture, const std::vector<unsigned char>& made) {
    return !made.empty() && static_cast<std::size_t>(picture.size()) == made.size() &&
           std::equal(made.begin(), made.end(), picture.constData(),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

// Each look at the camera reads its list of items once.
int looksAtTheItems(heron_sim::Control& heron) {
    const std::vector<heron_sim::Command> log = heron.commandLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const auto& command) {
        return command.command == HMD_CMD_CAP_GET && command.param == kCapability_Children;
    }));
}

void benchIdle(heron_sim::Control& heron, int idleMs) {
    runEventsFor(control::BodyShotWatch::kPollMs);
    heron.clearCommandLog();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventsFor(idleMs);
    const double cpu = processCpuSeconds() - cpuBefore;
    const double seconds = wall.elapsed() / 1000.0;
    const int polls = looksAtTheItems(heron);
    const double expected = seconds * 1000.0 / control::BodyShotWatch::kPollMs;
    requireValid(polls >= expected * 0.8 && polls <= expected * 1.2 + 2,
                 "the camera was polled " + std::to_string(polls) + " times in " +
                     std::to_string(seconds) + " s, not about once every polling period");
    const double percent = 100.0 * cpu / seconds;
    std::printf("idle, polling every %d ms: %.1f s, %d polls, CPU %.3f s = %.3f %% of a core "
                "(goal under %.0f %%: %s)\n",
                control::BodyShotWatch::kPollMs, seconds, polls, cpu, percent, kIdleGoalPercent,
                percent < kIdleGoalPercent ? "met" : "NOT met");
}

// Seconds from the body's shutter to the picture signalled for the window.
double bodyShotSeconds(CameraControl& control, heron_sim::Control& heron) {
    CommandResult shown;
    bool finished = false;
    QEventLoop loop;
    const QMetaObject::Connection connection = QObject::connect(
        &control, &CameraControl::commandFinished, [&](const CommandResult& result) {
            if (result.command != Command::BodyShot)
                return;
            shown = result;
            finished = true;
            loop.quit();
        });
    QTimer::singleShot(kShotLimitMs, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    requireValid(heron.pressBodyShutter(), "the camera took no shot");
    loop.exec();
    const double seconds = elapsed.nsecsElapsed() * 1e-9;
    QObject::disconnect(connection);
    requireValid(finished && shown.ok() && shown.files.size() == 1,
                 "the body's shot was not fetched within the limit");
    requireValid(samePicture(shown.picture, heron.lastPictureBytes()) &&
                     shown.files.first().size == static_cast<qint64>(kPictureBytes),
                 "the body's picture did not arrive whole");
    return seconds;
}

double takePictureSeconds(CameraControl& control, heron_sim::Control& heron) {
    QElapsedTimer elapsed;
    elapsed.start();
    const CommandResult result = control.takePicture();
    const double seconds = elapsed.nsecsElapsed() * 1e-9;
    requireValid(result.ok() && samePicture(result.picture, heron.lastPictureBytes()),
                 "\"Take Picture\" did not deliver its picture whole");
    return seconds;
}

// Body shots at random moments of the polling period, each against a "Take Picture".
void benchShutterToShown(CameraControl& control, heron_sim::Control& heron, int shots) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> phase(0, control::BodyShotWatch::kPollMs);
    std::vector<double> body;
    std::vector<double> take;
    for (int shot = 0; shot < shots; ++shot) {
        runEventsFor(phase(random));
        body.push_back(bodyShotSeconds(control, heron));
        take.push_back(takePictureSeconds(control, heron));
    }
    const double period = control::BodyShotWatch::kPollMs / 1000.0;
    const double worstExtra = *std::max_element(body.begin(), body.end()) - median(take);
    std::printf("shutter to shown, %llu-byte JPEG, %d shots: body shot median %.3f s, worst "
                "%.3f s; \"Take Picture\" median %.3f s; worst extra %.3f s (goal at most one "
                "polling period, %.3f s: %s)\n",
                static_cast<unsigned long long>(kPictureBytes), shots, median(body),
                *std::max_element(body.begin(), body.end()), median(take), worstExtra, period,
                worstExtra <= period ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CameraRemoteApplication application(argc, argv);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    const Plan& plan = quickRun(argc, argv) ? kQuick : kFull;
    enterScratchDirectory(std::filesystem::temp_directory_path() / "camera-remote-body-shot-bench");
    std::filesystem::create_symlink(HERON_MODULE_PATH, "heron.hmd");
    heron_sim::Control* heron = heron_sim::attach(HERON_MODULE_PATH);
    requireValid(heron != nullptr, "the Heron module cannot be controlled");
    heron->reset();
    heron->setTimeFactor(1);
    heron->setPictureSize(kPictureBytes);
    kestrel_sim::reset();
    kestrel_sim::setConnectedCameras(0);
    {
        CameraControl control;
        requireValid(control.present(control::Make::Heron), "no Heron camera found");
        control.chooseFirstCamera();
        benchIdle(*heron, plan.idleMs);
        benchShutterToShown(control, *heron, plan.shots);
    }
    return 0;
}
