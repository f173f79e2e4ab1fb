// The sequence engine on a clock of its own and a scripted camera: slots on the grid however
// long the shots take, an overrun's skipped slot, a busy camera asked again and then skipped,
// the bracket's values in order, and the compensation put back whatever ends a slot.
#include "control/sequence_engine.h"
#include "sequence_fakes.h"
#include "temp_work_dir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace sequence_test;
using control::CameraAnswer;
using control::SequenceEngine;
using control::SequenceRequest;
using control::SequenceSummary;

namespace {

class SequenceEngineTest : public ::testing::Test {
  protected:
    // A camera with this compensation in force, in thirds.
    void makeEngine(int exposureThirds = 0) {
        auto ownClock = std::make_unique<StepClock>();
        clock = ownClock.get();
        auto ownCamera = std::make_unique<ScriptedCamera>(*clock, script, exposureThirds);
        camera = ownCamera.get();
        engine = std::make_unique<SequenceEngine>(std::move(ownClock), std::move(ownCamera));
    }

    // Starts the request and runs it to its end.
    const SequenceSummary& run(const SequenceRequest& request) {
        if (!engine)
            makeEngine();
        const control::PlanCheck check = engine->start(request);
        EXPECT_TRUE(check.plan.has_value()) << check.refusal.toStdString();
        EXPECT_TRUE(clock->runAll()) << "the sequence never ended";
        EXPECT_FALSE(engine->running());
        return engine->summary();
    }

    QList<milliseconds> shotStarts() const {
        QList<milliseconds> starts;
        for (const ShotRecord& shot : camera->shots)
            starts << shot.start;
        return starts;
    }

    QList<int> shotExposures() const {
        QList<int> thirds;
        for (const ShotRecord& shot : camera->shots)
            thirds << shot.exposureThirds;
        return thirds;
    }

    TempWorkDir workDir;
    ScriptedCamera::Script script;
    StepClock* clock = nullptr;
    ScriptedCamera* camera = nullptr;
    std::unique_ptr<SequenceEngine> engine;
};

SequenceRequest interval(double period, int count, double delay = 0) {
    SequenceRequest request;
    request.period = period;
    request.count = count;
    request.delay = delay;
    return request;
}

SequenceRequest bracket(int shots, double step, int count = 1, double period = 10) {
    SequenceRequest request = interval(period, count);
    request.bracketShots = shots;
    request.bracketStep = step;
    return request;
}

// Shots of 0 to 940 ms in an uneven pattern.
milliseconds unevenShotTime(int shot) {
    return milliseconds((shot * 37 % 95) * 10);
}

TEST_F(SequenceEngineTest, StartsStayOnTheGridOverALongSequence) {
    script.shotTime = unevenShotTime;
    const SequenceSummary& summary = run(interval(1, 2000, 5));
    ASSERT_EQ(camera->shots.size(), 2000);
    for (int shot = 0; shot < 2000; ++shot)
        ASSERT_EQ(camera->shots[shot].start, 5000ms + shot * 1000ms) << "shot " << shot;
    EXPECT_EQ(summary.taken(), 2000);
    EXPECT_EQ(summary.skipped(), 0);
    EXPECT_EQ(summary.ending, SequenceSummary::Ending::Completed);
    EXPECT_EQ(summary.slotRecords.last().lateMs, 0);
}

// Slot 1's shot runs until 3.5 s: slot 2 (2 to 3 s) is skipped, slot 3 starts at once and
// slot 4 on its time; never two shots to catch up.
TEST_F(SequenceEngineTest, AnOverrunStartsTheNextSlotAtOnceAndSkipsTheOnePassed) {
    script.shotTime = [](int shot) { return shot == 1 ? 2500ms : 100ms; };
    makeEngine();
    QSignalSpy skipped(engine.get(), &SequenceEngine::slotSkipped);
    const SequenceSummary& summary = run(interval(1, 5));
    EXPECT_EQ(shotStarts(), (QList<milliseconds>{0ms, 1000ms, 3500ms, 4000ms}));
    EXPECT_EQ(summary.taken(), 4);
    ASSERT_EQ(summary.skipped(), 1);
    EXPECT_EQ(summary.slotRecords[2].reason, QStringLiteral("overrun"));
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped[0][0].toInt(), 2);
    EXPECT_EQ(summary.slotRecords[3].lateMs, 500);
}

// Slot 1's camera is busy twice (asked again after 50 and 100 ms); slot 2's all its period:
// skipped, and slot 3 on its time.
TEST_F(SequenceEngineTest, ABusyCameraIsAskedAgainThenTheSlotIsSkipped) {
    makeEngine();
    QList<milliseconds> busyTries;
    script.shotAnswer = [this, &busyTries](int call) {
        const milliseconds now = clock->sinceStart();
        if (call == 1 || call == 2 || (now >= 2000ms && now < 3000ms)) {
            busyTries << now;
            return CameraAnswer::Busy;
        }
        return CameraAnswer::Done;
    };
    const SequenceSummary& summary = run(interval(1, 4));
    EXPECT_EQ(shotStarts(), (QList<milliseconds>{0ms, 1150ms, 3000ms}));
    EXPECT_EQ(summary.slotRecords[1].lateMs, 150);
    ASSERT_EQ(summary.skipped(), 1);
    EXPECT_EQ(summary.slotRecords[2].reason, QStringLiteral("camera busy"));
    EXPECT_GE(busyTries.size(), 6);
    EXPECT_LT(busyTries.last(), 3000ms);
}

// Five shots at 2/3 EV around +2/3 EV, darkest first, at each of two slots; the compensation
// found is back after each slot.
TEST_F(SequenceEngineTest, BracketValuesComeInOrderAroundTheCompensationFound) {
    makeEngine(2);
    const SequenceSummary& summary = run(bracket(5, 2.0 / 3, 2));
    EXPECT_EQ(shotExposures(), (QList<int>{-2, 0, 2, 4, 6, -2, 0, 2, 4, 6}));
    EXPECT_EQ(camera->exposureThirds(), 2);
    ASSERT_EQ(summary.pictures.size(), 10);
    EXPECT_EQ(summary.pictures[4].exposureThirds, 6);
    EXPECT_EQ(summary.pictures[5].slot, 1);
}

struct EndingCase {
    const char* name;
    // Runs inside the bracket's first shot (at -2 1/3 EV).
    std::function<void(SequenceEngine&, ScriptedCamera::Script&)> inside;
    SequenceSummary::Ending ending;
    int pictures;
};

void PrintTo(const EndingCase& ending, std::ostream* out) {
    *out << ending.name;
}

class BracketEndingTest : public SequenceEngineTest,
                          public ::testing::WithParamInterface<EndingCase> {};

// A stop or the program's close ends the bracket after the shot in progress; a failed shot
// skips the rest of its slot and the sequence goes on. The compensation is back each time.
TEST_P(BracketEndingTest, TheCompensationFoundIsPutBack) {
    const EndingCase& ending = GetParam();
    makeEngine(-1);
    script.insideShot = [this, &ending](int shot) {
        if (shot == 0)
            ending.inside(*engine, script);
    };
    const SequenceSummary& summary = run(bracket(3, 1, 2));
    EXPECT_EQ(summary.ending, ending.ending);
    EXPECT_EQ(summary.pictures.size(), ending.pictures);
    EXPECT_EQ(camera->exposureThirds(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, BracketEndingTest,
    ::testing::Values(EndingCase{"stop", [](SequenceEngine& engine, auto&) { engine.stop(); },
                                 SequenceSummary::Ending::Stopped, 1},
                      EndingCase{"close",
                                 [](SequenceEngine& engine, auto&) { engine.programClosed(); },
                                 SequenceSummary::Ending::Closed, 1},
                      EndingCase{"failure",
                                 [](SequenceEngine&, ScriptedCamera::Script& script) {
                                     script.shotAnswer = [](int call) {
                                         return call == 1 ? CameraAnswer::Failed
                                                          : CameraAnswer::Done;
                                     };
                                 },
                                 SequenceSummary::Ending::Completed, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A camera that takes no compensation while the program closes gets it back at the last
// call before it goes.
TEST_F(SequenceEngineTest, ACompensationNotTakenAtTheCloseGoesBackAtTheLastCall) {
    makeEngine(3);
    script.insideShot = [this](int shot) {
        if (shot != 0)
            return;
        script.exposureSettable = false;
        engine->programClosed();
    };
    run(bracket(3, 1));
    EXPECT_EQ(camera->exposureThirds(), 0);
    script.exposureSettable = true;
    engine->programClosed();
    EXPECT_EQ(camera->exposureThirds(), 3);
}

TEST_F(SequenceEngineTest, AStopBetweenSlotsEndsAtOnce) {
    makeEngine();
    engine->start(interval(1, 10));
    EXPECT_FALSE(clock->runAll(3));
    engine->stop();
    EXPECT_FALSE(engine->running());
    EXPECT_EQ(engine->summary().ending, SequenceSummary::Ending::Stopped);
    EXPECT_TRUE(clock->runAll());
    EXPECT_EQ(camera->shots.size(), 3);
}

// The summary file beside the pictures: what was planned, taken and skipped, and each file.
TEST_F(SequenceEngineTest, TheSummaryFileTellsWhatTheSequenceDid) {
    script.shotTime = [](int shot) { return shot == 1 ? 2500ms : 100ms; };
    const SequenceSummary& summary = run(interval(1, 4));
    ASSERT_FALSE(summary.file.isEmpty()) << summary.text().toStdString();
    QFile file(summary.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(json[QStringLiteral("planned")].toInt(), 4);
    EXPECT_EQ(json[QStringLiteral("taken")].toInt(), 3);
    EXPECT_EQ(json[QStringLiteral("skipped_because")][QStringLiteral("overrun")].toInt(), 1);
    EXPECT_EQ(json[QStringLiteral("ending")].toString(), QStringLiteral("completed"));
    EXPECT_EQ(json[QStringLiteral("pictures")][2][QStringLiteral("name")].toString(),
              QStringLiteral("SHOT_2.JPG"));
}

} // namespace
