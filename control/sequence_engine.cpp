// SequenceEngine: a sequence's start, stop, close and end, its status and its summary file.
#include "sequence_engine.h"

#include "exposure_names.h"
#include "summary_file.h"

#include <algorithm>

namespace control {

SequenceEngine::SequenceEngine(std::unique_ptr<SequenceClock> clock,
                               std::unique_ptr<SequenceCamera> camera, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), camera_(std::move(camera)) {
    // Registers the signal argument types with Qt's meta-type system, which queued connections
    // need.
    qRegisterMetaType<SequencePicture>();
    qRegisterMetaType<SequenceSummary>();
}

// Cancels the pending wake-up, because its lambda captures this.
SequenceEngine::~SequenceEngine() {
    clock_->cancel();
}

// Refused while running: the pending wake-up and the schedule's slot times both belong to the old
// clock.
void SequenceEngine::setClock(std::unique_ptr<SequenceClock> clock) {
    if (running_)
        return;
    clock_->cancel();
    clock_ = std::move(clock);
}

PlanCheck SequenceEngine::start(const SequenceRequest& request) {
    PlanCheck check;
    SequenceLimits limits;
    // The camera is asked for limits only when no sequence runs and the program is not closing.
    // Otherwise answer stays Closed: a running sequence is refused as running, and a close is
    // refused as "No camera".
    const CameraAnswer answer =
        running_ || closed_ ? CameraAnswer::Closed : camera_->limits(request.target, limits);
    if (running_)
        check.refusal = QStringLiteral("A sequence runs already.");
    else if (answer == CameraAnswer::Busy)
        check.refusal = QStringLiteral("The camera is busy; try again when it is done.");
    else if (answer != CameraAnswer::Done)
        check.refusal = QStringLiteral("No camera to shoot with.");
    if (!check.refusal.isEmpty())
        return check;
    // A refusal here returns with no plan and leaves the engine's state untouched.
    check = checkSequenceRequest(request, limits);
    if (!check.plan)
        return check;
    // The summary is reset only once a plan is accepted, so a refused start keeps the last
    // sequence's summary readable.
    summary_ = SequenceSummary{};
    summary_.plan = *check.plan;
    summary_.camera = camera_->cameraName();
    summary_.folder = camera_->pictureFolder();
    summary_.started = QDateTime::currentDateTime();
    summary_.notes = check.warnings;
    offsets_ = summary_.plan.bracketOffsets();
    // Slot times count from now plus the delay. With a 10 s delay and a 60 s period, slot 2 is due
    // 130 s after start.
    schedule_.emplace(clock_->now() + summary_.plan.delay, summary_.plan.period,
                      summary_.plan.count);
    running_ = true;
    stopRequested_ = false;
    slot_ = 0;
    // Only slot 0 is armed here; wake() runs it later from the event loop.
    clock_->wakeAt(schedule_->slotTime(0), [this] { wake(); });
    emit started();
    emit statusChanged();
    return check;
}

void SequenceEngine::stop() {
    if (!running_)
        return;
    // Inside a slot only the flag is set and the slot's camera call returns first; between slots
    // the sequence ends at once as Stopped.
    stopRequested_ = true;
    if (inSlot_)
        emit statusChanged();
    else
        finish(SequenceSummary::Ending::Stopped);
}

// Inside a slot's camera call the slot ends first, its compensation put back, when the call
// returns.
void SequenceEngine::programClosed() {
    closed_ = true;
    // A running sequence ends as Closed, and finish() puts the compensation back.
    if (running_) {
        stopRequested_ = true;
        if (!inSlot_)
            finish(SequenceSummary::Ending::Closed);
    } else if (exposureChanged_) {
        putExposureBack();
    }
}

SequenceStatus SequenceEngine::status() const {
    SequenceStatus status;
    status.running = running_;
    // stopping is reported only while running, so a finished sequence never shows as stopping.
    status.stopping = running_ && stopRequested_;
    status.done = static_cast<int>(summary_.slotRecords.size());
    status.planned = summary_.plan.count;
    status.taken = summary_.taken();
    status.skipped = summary_.skipped();
    // nextIn is set only between slots. A slot already due gives 0 rather than a negative wait.
    if (running_ && !inSlot_ && schedule_) {
        const std::chrono::duration<double> until = schedule_->slotTime(slot_) - clock_->now();
        status.nextIn = std::max(until.count(), 0.0);
    }
    if (!summary_.pictures.isEmpty()) {
        status.lastFile = summary_.pictures.last().file.name;
        status.lastExposure = exposureName(summary_.pictures.last().exposureThirds);
    }
    return status;
}

void SequenceEngine::wake() {
    if (!running_)
        return;
    // A stop that was requested inside a slot is honoured here; closed_ decides whether the ending
    // reads Closed or Stopped.
    if (stopRequested_) {
        finish(closed_ ? SequenceSummary::Ending::Closed : SequenceSummary::Ending::Stopped);
        return;
    }
    runSlot();
}

// The compensation still to be put back after a close is put back by the next
// programClosed(), the last one just before the camera goes.
void SequenceEngine::finish(SequenceSummary::Ending ending) {
    // Cancels first, so no wake-up runs after the sequence has ended.
    clock_->cancel();
    // A failed restore is noted only when not closing; after a close it is left to the next
    // programClosed() call.
    if (exposureChanged_ && !putExposureBack() && !closed_)
        summary_.notes << QStringLiteral("The exposure compensation could not be put back to "
                                         "%1 EV.")
                              .arg(exposureName(found_));
    // running_ is cleared before the summary is written and the signals go out, so handlers see an
    // ended sequence.
    running_ = false;
    summary_.ending = ending;
    summary_.ended = QDateTime::currentDateTime();
    writeSummary();
    emit statusChanged();
    emit finished(summary_);
}

void SequenceEngine::writeSummary() {
    QString error;
    summary_.file = writeSummaryFile(summary_.folder, summary_.started, summary_.toJson(), error);
    // An empty name means the write failed. This note is added after the write, so it appears in
    // the summary sent by finished but not in the file.
    if (summary_.file.isEmpty())
        summary_.notes << QStringLiteral("The summary file could not be written: %1").arg(error);
}

} // namespace control
