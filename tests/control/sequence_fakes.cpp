/*
 * Fakes for the sequence tests: StepClock keeps one pending wake-up, and runAll jumps time to it
 * and calls it; ScriptedCamera logs each done shot, moves that clock on by its scripted time and
 * names its file SHOT_n.JPG.
 */
#include "sequence_fakes.h"

#include <algorithm>

namespace sequence_test {

// A second call replaces the first, so only one wake-up is ever pending.
void StepClock::wakeAt(TimePoint when, std::function<void()> wake) {
    when_ = when;
    wake_ = std::move(wake);
}

bool StepClock::runAll(int most) {
    for (int wakes = 0; wake_; ++wakes) {
        if (wakes == most)
            return false;
        // Time never goes back: a wake-up due at 2 s, after a shot ran to 3.5 s, fires at 3.5 s.
        now_ = std::max(now_, when_);
        // The wake-up is cleared before it is called, so it can set the next one through wakeAt
        // without that one being erased.
        std::function<void()> wake = std::move(wake_);
        wake_ = nullptr;
        wake();
    }
    return true;
}

control::CameraAnswer ScriptedCamera::limits(control::ShotTarget, control::SequenceLimits& limits) {
    limits = script_.limits;
    limits.exposure = exposureSteps(exposureThirds_);
    return control::CameraAnswer::Done;
}

control::ShotAnswer ScriptedCamera::shoot(control::ShotTarget) {
    // Answers other than Done raise this count but get no shot index below.
    const int call = shootCalls++;
    const control::CameraAnswer answer =
        script_.shotAnswer ? script_.shotAnswer(call) : control::CameraAnswer::Done;
    if (answer != control::CameraAnswer::Done)
        return {answer, QStringLiteral("scripted"), {}};
    const int shot = static_cast<int>(shots.size());
    shots << ShotRecord{clock_.sinceStart(), exposureThirds_};
    // Time moves before insideShot runs, so the hook sees the clock at the shot's end.
    clock_.advance(script_.shotTime(shot));
    if (script_.insideShot)
        script_.insideShot(shot);
    control::SavedFile file;
    file.name = QStringLiteral("SHOT_%1.JPG").arg(shot);
    return {control::CameraAnswer::Done, QString(), {file}};
}

control::CameraAnswer ScriptedCamera::readExposure(int& thirds) {
    thirds = exposureThirds_;
    return control::CameraAnswer::Done;
}

control::CameraAnswer ScriptedCamera::setExposure(int thirds) {
    if (!script_.exposureSettable)
        return control::CameraAnswer::Failed;
    exposureThirds_ = thirds;
    return control::CameraAnswer::Done;
}

control::ExposureSteps exposureSteps(int current) {
    control::ExposureSteps steps;
    for (int thirds = -9; thirds <= 9; ++thirds)
        steps.thirds << thirds;
    // This is an index into thirds: current 3 gives index 12, which holds +3.
    steps.current = current + 9;
    return steps;
}

} // namespace sequence_test
