// A sequence's state as the API tells it, in its answers and in its events.
#pragma once

#include "control/sequence_engine.h"

#include <QJsonObject>

namespace remote {

// {"running", "stopping", "done", "planned" (null until stopped), "taken", "skipped",
// "next_in" (seconds; null while shooting), "last_file", "last_ev"} and, once a sequence has
// ended, "summary" with what the summary file holds and "summary_file".
QJsonObject sequenceStateJson(const control::SequenceEngine& sequence);

// {"slot", "ev", "name" (none for a picture on the card)}.
QJsonObject sequencePictureJson(const control::SequencePicture& picture);

} // namespace remote
