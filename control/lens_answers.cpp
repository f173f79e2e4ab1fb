/*
 * Maps each make's raw answer codes onto LensResult outcomes. One helper, result(), builds the
 * user text for every outcome, so Kestrel and Heron answers read alike in a window. Any code
 * without a mapping becomes Failed, with the raw number in the text.
 */
#include "lens_answers.h"

#include "heron/capability_access.h"
#include "heron_module.h"
#include "kcsdk.h"

namespace control {

namespace {

using Outcome = LensResult::Outcome;

// Puts the operation name in front of a fixed text for each outcome; answer is used only for
// Failed. For example, Zoom with Invalid gives "Zoom: outside the camera's range". Done and Closed
// carry empty text.
LensResult result(Outcome outcome, const char* what, const QString& answer = QString()) {
    const QString name = QString::fromLatin1(what);
    switch (outcome) {
    case Outcome::Done:
    case Outcome::Closed:
        return {outcome, QString()};
    case Outcome::Refused:
        return {outcome,
                QStringLiteral("%1 refused by the camera: not in live view, or busy").arg(name)};
    case Outcome::Unsupported:
        return {outcome, QStringLiteral("%1: not available on this camera").arg(name)};
    case Outcome::Failed:
        return {outcome, QStringLiteral("%1 failed: %2").arg(name, answer)};
    case Outcome::Invalid:
        return {outcome, QStringLiteral("%1: outside the camera's range").arg(name)};
    case Outcome::Busy:
        return {outcome, QStringLiteral("%1: wait until the command has ended").arg(name)};
    }
    // Reached only for a value outside the enumerators; it falls back to Failed with the bare name
    // as text.
    return {Outcome::Failed, name};
}

} // namespace

LensResult kestrelLensResult(const char* what, uint32_t answer) {
    switch (answer) {
    case KCS_OK:
        return result(Outcome::Done, what);
    case KCS_ERR_DEVICE_BUSY:
    case KCS_ERR_COMMAND_REFUSED:
        return result(Outcome::Refused, what);
    case KCS_ERR_NOT_SUPPORTED:
    case KCS_ERR_PROPERTY_UNAVAILABLE:
        return result(Outcome::Unsupported, what);
    case KCS_ERR_INVALID_PARAMETER:
        return result(Outcome::Invalid, what);
    default:
        // An unmapped code is shown in lowercase hex, padded to four digits: 0x2A becomes "camera
        // answer 0x002a".
        return result(Outcome::Failed, what,
                      QStringLiteral("camera answer 0x%1").arg(answer, 4, 16, QLatin1Char('0')));
    }
}

LensResult heronLensResult(const char* what, int32_t answer) {
    switch (answer) {
    case HMD_OK:
        return result(Outcome::Done, what);
    case HMD_ERR_BUSY:
        return result(Outcome::Refused, what);
    case HMD_ERR_NOT_SUPPORTED:
        return result(Outcome::Unsupported, what);
    case HMD_ERR_INVALID_PARAMETER:
        return result(Outcome::Invalid, what);
    // kNoCompletion is reported as the camera giving no answer, not as a numbered code.
    case kNoCompletion:
        return result(Outcome::Failed, what, QStringLiteral("no answer from the camera"));
    default:
        return result(Outcome::Failed, what, QStringLiteral("camera answer %1").arg(answer));
    }
}

// The lens operations pass Closed, Busy, Unsupported or Invalid here, so the text comes from the
// outcome alone.
LensResult lensRefusedBeforeSending(LensResult::Outcome outcome, const char* what) {
    return result(outcome, what);
}

} // namespace control
