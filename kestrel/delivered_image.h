// The picture the Kestrel driver delivered into memory: the SDK stream that holds its bytes,
// published through imageBuffer and imageBufferSize until the next capture starts.
// UI thread only.
#pragma once

#include "kcsdk.h"

// Releases the stream of the previous picture; the window has shown its copy by now.
void releaseDeliveredImage();

// Makes the bytes of a downloaded memory stream the delivered picture.
void publishMemoryImage(KcsRef stream);
