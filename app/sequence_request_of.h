// The request that the "Sequence" dialog's values make: the period only where it matters (more
// than one shot), the bracket only when checked.
#pragma once

#include "control/sequence_request.h"
#include "sequence_settings.h"

control::SequenceRequest sequenceRequestOf(const SequenceFields& fields);
