// Stand-ins for a sequence's clock and camera: a clock whose time moves only when a wake-up is
// due or a shot takes time, and a camera whose shots take scripted times and answers, with the
// compensation it holds and a log of what was asked of it.
#pragma once

#include "control/sequence_camera.h"
#include "control/sequence_clock.h"

#include <QList>
#include <chrono>
#include <functional>
#include <memory>

namespace sequence_test {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

class StepClock : public control::SequenceClock {
  public:
    TimePoint now() const override { return now_; }
    void wakeAt(TimePoint when, std::function<void()> wake) override;
    void cancel() override { wake_ = nullptr; }

    void advance(milliseconds time) { now_ += time; }
    milliseconds sinceStart() const {
        return std::chrono::duration_cast<milliseconds>(now_ - TimePoint{});
    }
    // Makes the wake-ups due one after another, moving the time to each; false when a
    // wake-up was still due after that many.
    bool runAll(int most = 1000000);

  private:
    TimePoint now_{};
    TimePoint when_{};
    std::function<void()> wake_;
};

struct ShotRecord {
    milliseconds start;
    int exposureThirds;
};

class ScriptedCamera : public control::SequenceCamera {
  public:
    struct Script {
        // How long shot n (counted from 0, busy answers not counted) takes.
        std::function<milliseconds(int)> shotTime = [](int) { return 100ms; };
        // The answer to the n-th call of shoot (busy answers counted), Done when empty.
        std::function<control::CameraAnswer(int)> shotAnswer;
        // Runs inside shot n, before it returns (a stop, the program's close).
        std::function<void(int)> insideShot;
        // The camera takes no compensation while this is false.
        bool exposureSettable = true;
        control::SequenceLimits limits;
    };

    ScriptedCamera(StepClock& clock, Script& script, int exposureThirds)
        : clock_(clock), script_(script), exposureThirds_(exposureThirds) {}

    control::CameraAnswer limits(control::ShotTarget, control::SequenceLimits& limits) override;
    QString cameraName() override { return QStringLiteral("Scripted"); }
    QString pictureFolder() override { return QString(); }
    control::ShotAnswer shoot(control::ShotTarget target) override;
    control::CameraAnswer readExposure(int& thirds) override;
    control::CameraAnswer setExposure(int thirds) override;
    std::unique_ptr<Hold> hold() override { return std::make_unique<Hold>(); }

    int exposureThirds() const { return exposureThirds_; }
    QList<ShotRecord> shots;
    int shootCalls = 0;

  private:
    StepClock& clock_;
    Script& script_;
    int exposureThirds_;
};

// The compensation steps of the stand-ins, -3 to +3 EV, with current in force.
control::ExposureSteps exposureSteps(int current);

} // namespace sequence_test
