/*
 * Builds the engine's request from the dialog's fields, leaving the period, count and bracket
 * unset where they do not apply.
 */
#include "sequence_request_of.h"

control::SequenceRequest sequenceRequestOf(const SequenceFields& fields) {
    control::SequenceRequest request;
    // A single counted shot needs no period; until-stopped always needs one.
    if (fields.untilStopped || fields.count != 1)
        request.period = fields.period;
    if (!fields.untilStopped)
        request.count = fields.count;
    request.delay = fields.delay;
    request.target = fields.toCard ? control::ShotTarget::Card : control::ShotTarget::Pc;
    if (fields.bracket) {
        request.bracketShots = fields.bracketShots;
        // The step is stored in thirds of an EV: 2 gives about 0.667 EV.
        request.bracketStep = fields.bracketStepThirds / 3.0;
    }
    return request;
}
