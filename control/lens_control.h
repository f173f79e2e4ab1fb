// LensControl: the active camera's lens and live-view zoom as operations of the command layer:
// one step of the focus drive, the AF point, the zoom, and AF at a point. Each answers with
// what the camera did, at once; a refusal by the camera comes with the text a window shows.
// Refused while a command runs (inside its nested wait). UI thread only.
#pragma once

#include "command_types.h"

#include <QPoint>
#include <QString>

namespace control {

class CameraControl;

enum class FocusDirection { Near, Far };
enum class FocusStepSize { Small, Medium, Large };

struct LensResult {
    enum class Outcome {
        Done,
        Refused,     // the camera refused it (busy, or not in live view)
        Unsupported, // the camera cannot do it, or there is no camera
        Failed,      // the camera failed it, or gave no answer
        Invalid,     // not a value the operation takes: nothing sent
        Busy,        // a command runs: nothing sent
        Closed,      // the program is closing: nothing sent
    };
    Outcome outcome = Outcome::Done;
    // What a window shows when it was not done; empty when done or closed.
    QString text;

    bool ok() const { return outcome == Outcome::Done; }
};

class LensControl {
  public:
    explicit LensControl(CameraControl& control);

    LensResult driveFocus(FocusDirection direction, FocusStepSize size);
    // The AF point's centre in the camera's AF coordinate space.
    LensResult placeAfPoint(QPoint centre);
    // Live view magnified 1, 5 or 10 times around a centre in the AF coordinate space.
    LensResult zoom(int factor, QPoint centre);
    // Whether the active camera has a live-view zoom of its own.
    bool zoomAvailable();
    // The AF point placed there, then the "AF" command.
    LensResult autoFocusAt(QPoint centre);

  private:
    template <class KestrelOperation, class HeronOperation>
    LensResult run(const char* what, KestrelOperation kestrel, HeronOperation heron);

    CameraControl& control_;
};

} // namespace control
