// Drives the real main window as a user would: the vendor switch, the lists, "Take Picture",
// "To File", "AF", "Movie" (stopped by hand or by the "Auto" timer) and "Live View" with
// actions between its frames; reads what the window shows. Closes every message box that
// appears and keeps its text. UI thread only.
#pragma once

#include "ledger.h"
#include "soak_types.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace soak {

// One action inside live view, run once `frames` more frames have been shown (or once the
// frames stall).
struct LiveViewStage {
    int frames;
    std::function<void()> act;
};

class WindowDriver : public QObject {
  public:
    WindowDriver();

    void select(Vendor vendor);
    QStringList entries(const char* list) const;
    void choose(const char* list, int index);

    // "Take Picture"; the picture shown from memory, when the capture succeeded.
    Outcome takePicture(std::optional<Fingerprint>& shown);
    Outcome toFile();
    // "Both": the outcome shown for the two captures.
    Outcome both();
    void autoFocus();
    void startMovie();
    Outcome stopMovie();
    // Starts a recording with "Auto" at 0 min 0 s and waits until the timer has stopped it.
    Outcome autoStoppedMovie();
    // Live view with the stages run between its frames; ends live view afterwards.
    void liveView(std::vector<LiveViewStage> stages);

    // The outcome of the last capture ("Take Picture" or "To File") and of the last movie stop.
    Outcome captureOutcome() const;
    Outcome movieOutcome() const;
    QString movieFileName() const;
    // The texts of the message boxes closed so far.
    const QStringList& messages() const { return messages_; }

  private:
    void closeMessageBox();
    void click(const char* name);
    void clearLabel(const char* name);
    QString label(const char* name) const;

    QTimer closer_;
    QStringList messages_;
};

} // namespace soak
