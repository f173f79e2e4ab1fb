/*
 * Maps Vendor, Action and Outcome values to the words used in trace lines and report counts.
 */
#include "soak_types.h"

namespace soak {

// Every value but Kestrel prints as Heron.
const char* vendorName(Vendor vendor) {
    return vendor == Vendor::Kestrel ? "Kestrel" : "Heron";
}

const char* actionName(Action action) {
    switch (action) {
    case Action::TakePicture:
        return "Take Picture";
    case Action::ToFile:
        return "To File";
    case Action::Movie:
        return "Movie";
    case Action::AutoStopMovie:
        return "Movie (Auto stop)";
    case Action::LiveView:
        return "Live View";
    case Action::LiveViewPicture:
        return "Live View + Take Picture";
    case Action::LiveViewToFile:
        return "Live View + To File";
    case Action::LiveViewMovie:
        return "Live View + Movie";
    case Action::Both:
        return "Both";
    }
    // Reached only for a value outside the listed enumerators; such a value gets an empty name.
    return "";
}

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Done:
        return "done";
    case Outcome::CaptureError:
        return "capture error";
    case Outcome::TransferError:
        return "transfer error";
    case Outcome::Cancelled:
        return "cancelled";
    case Outcome::Silent:
        return "nothing shown";
    }
    // As for actions, a value outside the enumerators gets an empty name.
    return "";
}

} // namespace soak
