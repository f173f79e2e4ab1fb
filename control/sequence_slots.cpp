// SequenceEngine: one slot after another, each slot's pictures, the busy camera asked again,
// the compensation put back, and the next slot on the schedule.
#include "sequence_engine.h"

#include <algorithm>

namespace control {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kFirstBusyPause = 50ms;
constexpr std::chrono::milliseconds kLongestBusyPause = 500ms;

const QString kCameraBusy = QStringLiteral("camera busy");
const QString kCaptureError = QStringLiteral("capture error");
const QString kOverrun = QStringLiteral("overrun");

} // namespace

void SequenceEngine::runSlot() {
    inSlot_ = true;
    const std::unique_ptr<SequenceCamera::Hold> hold = camera_->hold();
    bool going = slotBegun_ || beginSlot();
    while (going && frame_ < offsets_.size())
        going = shootFrame();
    if (going)
        endSlot(SlotEnd::Taken);
    inSlot_ = false;
}

// A compensation left from an earlier slot goes back first; the slot's bracket is around the
// compensation in force then.
bool SequenceEngine::beginSlot() {
    if (!summary_.plan.bracketed()) {
        slotBegun_ = true;
        return true;
    }
    if (exposureChanged_ && !putExposureBack()) {
        busyReason_ = QStringLiteral("compensation not put back");
        retryOrSkip();
        return false;
    }
    int thirds = 0;
    const CameraAnswer answer = camera_->readExposure(thirds);
    if (answerBusy(answer))
        return false;
    if (answer != CameraAnswer::Done) {
        endSlot(answer == CameraAnswer::Closed ? SlotEnd::Closed : SlotEnd::Skipped,
                QStringLiteral("compensation not read"));
        return false;
    }
    found_ = thirds;
    slotBegun_ = true;
    return true;
}

// False when the slot ended or waits for the camera. A stop or the program's close ends the
// slot before its next picture.
bool SequenceEngine::shootFrame() {
    if (stopRequested_) {
        endSlot(closed_ ? SlotEnd::Closed : SlotEnd::Stopped);
        return false;
    }
    const int thirds = found_ + offsets_.at(frame_);
    if (summary_.plan.bracketed()) {
        const CameraAnswer set = camera_->setExposure(thirds);
        if (answerBusy(set))
            return false;
        if (set != CameraAnswer::Done) {
            endSlot(set == CameraAnswer::Closed ? SlotEnd::Closed : SlotEnd::Skipped,
                    QStringLiteral("compensation refused"));
            return false;
        }
        exposureChanged_ = true;
        if (!exposureHold_)
            exposureHold_ = camera_->hold();
    }
    if (frame_ == 0)
        slotLateMs_ =
            std::chrono::duration<double, std::milli>(clock_->now() - schedule_->slotTime(slot_))
                .count();
    const ShotAnswer shot = camera_->shoot(summary_.plan.target);
    if (answerBusy(shot.answer))
        return false;
    if (shot.answer != CameraAnswer::Done) {
        endSlot(shot.answer == CameraAnswer::Closed ? SlotEnd::Closed : SlotEnd::Skipped,
                shot.reason.isEmpty() ? kCaptureError : shot.reason);
        return false;
    }
    QList<SavedFile> files = shot.files;
    if (files.isEmpty())
        files << SavedFile{};
    for (const SavedFile& file : files) {
        summary_.pictures << SequencePicture{slot_, thirds, file};
        emit pictureSaved(summary_.pictures.last());
    }
    ++frame_;
    busyAnswers_ = 0;
    return true;
}

bool SequenceEngine::answerBusy(CameraAnswer answer) {
    if (answer != CameraAnswer::Busy)
        return false;
    busyReason_ = kCameraBusy;
    retryOrSkip();
    return true;
}

// Pauses of 50, 100, 200, 400 and then 500 ms, as long as the next try starts within the
// slot's period.
void SequenceEngine::retryOrSkip() {
    const auto now = clock_->now();
    const auto pause =
        std::min(kFirstBusyPause * (1 << std::min(busyAnswers_, 4)), kLongestBusyPause);
    ++busyAnswers_;
    if (now + pause >= schedule_->slotDeadline(slot_)) {
        endSlot(SlotEnd::Skipped, busyReason_);
        return;
    }
    clock_->wakeAt(now + pause, [this] { wake(); });
    emit statusChanged();
}

// Restores the compensation, records the slot and goes on: to the next slot, or to the end
// after a stop or the program's close (asked for meanwhile too).
void SequenceEngine::endSlot(SlotEnd end, const QString& reason) {
    if (exposureChanged_)
        putExposureBack();
    SlotRecord record{slot_, end == SlotEnd::Taken, reason, slotLateMs_};
    if (end == SlotEnd::Stopped)
        record.reason = QStringLiteral("stopped");
    if (end == SlotEnd::Closed)
        record.reason = QStringLiteral("closed");
    summary_.slotRecords << record;
    if (end == SlotEnd::Skipped)
        emit slotSkipped(slot_, reason);
    frame_ = 0;
    slotBegun_ = false;
    busyAnswers_ = 0;
    slotLateMs_ = -1;
    if (end == SlotEnd::Closed || closed_)
        finish(SequenceSummary::Ending::Closed);
    else if (end == SlotEnd::Stopped || stopRequested_)
        finish(SequenceSummary::Ending::Stopped);
    else
        scheduleNext();
}

bool SequenceEngine::putExposureBack() {
    if (camera_->setExposure(found_) != CameraAnswer::Done)
        return false;
    exposureChanged_ = false;
    exposureHold_.reset();
    return true;
}

void SequenceEngine::scheduleNext() {
    const int next = schedule_->nextSlot(slot_, clock_->now());
    for (int passed = slot_ + 1; passed < next; ++passed) {
        summary_.slotRecords << SlotRecord{passed, false, kOverrun, -1};
        emit slotSkipped(passed, kOverrun);
    }
    slot_ = next;
    if (!summary_.plan.untilStopped() && next >= summary_.plan.count) {
        finish(SequenceSummary::Ending::Completed);
        return;
    }
    clock_->wakeAt(schedule_->slotTime(next), [this] { wake(); });
    emit statusChanged();
}

} // namespace control
