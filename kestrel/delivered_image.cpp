/*
 * Holds the picture downloaded into memory as the stream imageStreamRef, with its bytes exposed
 * through imageBuffer and imageBufferSize; publishMemoryImage takes over a new stream and drops
 * the one held before, and releaseDeliveredImage releases it and empties both views.
 */
#include "delivered_image.h"

#include "kestrel_state.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"

void releaseDeliveredImage() {
    if (imageStreamRef != nullptr)
        KcsRelease(imageStreamRef);
    imageStreamRef = nullptr;
    imageBuffer = nullptr;
    imageBufferSize = 0;
}

void publishMemoryImage(KcsRef stream) {
    // Publishing the stream already held keeps it, since releasing it first would free the bytes
    // about to be read.
    if (stream != imageStreamRef) {
        releaseDeliveredImage();
        imageStreamRef = stream;
    }
    void* address = nullptr;
    if (KcsGetPointer(stream, &address) != KCS_OK) {
        platform::stdPrintf("error occured in KcsGetPointer");
        address = nullptr;
    }
    imageBuffer = static_cast<unsigned char*>(address);
    uint64_t length = 0;
    if (KcsGetLength(stream, &length) != KCS_OK) {
        platform::stdPrintf("error occured in KcsGetLength");
        length = 0;
    } else {
        platform::stdPrintf("size %04llx", static_cast<unsigned long long>(length));
    }
    imageBufferSize = static_cast<uint32_t>(length);
    platform::stdPrintf("buffer address :%p size %ld\n", static_cast<void*>(imageBuffer),
                        static_cast<long>(imageBufferSize));
}
