// Copying a card item into a stream as the camera's transfer does: in large chunks at the
// camera's transfer rate, reporting progress through the stream's callback.
#pragma once

#include "sdk_object.h"
#include "stream.h"

namespace kestrel_sdk {

// Simulated transfer rate at time factor 1.
constexpr double kTransferBytesPerSecond = 40e6;

// Copies the first size bytes of the item to the end of the stream. The progress callback
// runs on the calling thread with increasing percentages that end at 100; a cancel flag set
// by it stops the transfer.
KcsError transferItem(const ItemObject& item, uint64_t size, Stream& stream);

} // namespace kestrel_sdk
