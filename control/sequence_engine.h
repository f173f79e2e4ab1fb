// SequenceEngine: interval shooting and exposure bracketing on one camera. Slot k starts at
// start + k x period on the sequence's monotonic clock; a slot's pictures (one, or a bracket
// around the compensation in force, darkest first) are shot one after another, and the
// compensation found is put back after each slot, whatever ended it (stop, a failed shot, the
// program's close). A shot that overruns its period makes the next slot start at once and the
// slots passed meanwhile count as skipped ("overrun"); a busy camera is asked again after a
// short, growing pause until the slot's period ends ("camera busy"). At the end the summary
// is written beside the pictures and signalled. Runs from the event loop between shots, so the
// windows stay responsive and live view may run meanwhile. UI thread only.
#pragma once

#include "sequence_camera.h"
#include "sequence_clock.h"
#include "sequence_request.h"
#include "sequence_schedule.h"
#include "sequence_status.h"
#include "sequence_summary.h"

#include <QObject>
#include <memory>
#include <optional>

namespace control {

class SequenceEngine : public QObject {
    Q_OBJECT

  public:
    SequenceEngine(std::unique_ptr<SequenceClock> clock, std::unique_ptr<SequenceCamera> camera,
                   QObject* parent = nullptr);
    ~SequenceEngine() override;

    // Another clock (tests), while no sequence runs.
    void setClock(std::unique_ptr<SequenceClock> clock);

    // Checks the request against the camera and starts the sequence unless it was refused
    // (or one runs already, or the camera is busy); the check's warnings go into the summary.
    PlanCheck start(const SequenceRequest& request);
    // Ends the sequence after the shot in progress, or at once between shots.
    void stop();
    // The program closes: no further shot; the compensation goes back as soon as the camera
    // lets it (at the latest when this is called again just before the camera goes).
    void programClosed();

    bool running() const { return running_; }
    SequenceStatus status() const;
    // The running sequence's summary so far, or the last one's.
    const SequenceSummary& summary() const { return summary_; }

  signals:
    void started();
    void statusChanged();
    void pictureSaved(const control::SequencePicture& picture);
    void slotSkipped(int slot, const QString& reason);
    void finished(const control::SequenceSummary& summary);

  private:
    enum class SlotEnd { Taken, Skipped, Stopped, Closed };

    void wake();
    void runSlot();
    bool beginSlot();
    bool shootFrame();
    bool answerBusy(CameraAnswer answer);
    void retryOrSkip();
    void endSlot(SlotEnd end, const QString& reason = QString());
    bool putExposureBack();
    void scheduleNext();
    void finish(SequenceSummary::Ending ending);
    void writeSummary();

    std::unique_ptr<SequenceClock> clock_;
    std::unique_ptr<SequenceCamera> camera_;
    SequenceSummary summary_;
    std::optional<SequenceSchedule> schedule_;
    QList<int> offsets_;
    bool running_ = false;
    bool stopRequested_ = false;
    bool closed_ = false;
    // A camera call of a slot is under way (a shot's wait, say).
    bool inSlot_ = false;

    // The slot being shot and its progress.
    int slot_ = 0;
    int frame_ = 0;
    bool slotBegun_ = false;
    int busyAnswers_ = 0;
    QString busyReason_;
    double slotLateMs_ = -1;
    int found_ = 0;
    // The compensation differs from the one found until it is put back; the camera is held
    // meanwhile, so that it is put back even when the program closes.
    bool exposureChanged_ = false;
    std::unique_ptr<SequenceCamera::Hold> exposureHold_;
};

} // namespace control
