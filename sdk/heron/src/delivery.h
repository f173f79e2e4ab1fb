// The transfer start (kCapability_Transfer) on an image or thumbnail data object: the picture
// reaches the object's data procedure in pieces during the polls of the start, at the camera's
// transfer rate, each piece followed by a progress report, all before the completion. File
// data by default; the image-data form (rows of pixels) and the piece sizes as the test sets
// them. A picture in the camera's memory carries the remove flag and is gone once delivered.
// A data procedure answer other than 0 ends the delivery with that answer.
#pragma once

#include "call.h"
#include "commands.h"

namespace heron_module {

Plan planTransfer(const Call& call);

} // namespace heron_module
