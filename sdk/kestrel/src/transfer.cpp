/*
 * Copies a card item's bytes into a download stream in chunks, pacing them to the simulated
 * transfer rate and reporting whole-percent progress through the stream's callback. A download
 * fault stored on the item's device is used up by one download: it caps the bytes copied and
 * replaces a successful result with its own code. The first failure from reserve, append, the
 * callback or flush skips every later step and is returned.
 */
#include "transfer.h"

#include "sdk_state.h"
#include "sim_timing.h"

#include <algorithm>
#include <utility>

namespace kestrel_sdk {
namespace {

constexpr size_t kLargestChunk = size_t{1} << 20;
constexpr size_t kSmallestChunk = size_t{64} << 10;
// Pictures arrive in about this many chunks, so that progress moves visibly.
constexpr size_t kChunksPerItem = 20;

KcsError reportProgress(Stream& stream, uint32_t percent) {
    if (stream.progressCallback == nullptr)
        return KCS_OK;
    int32_t cancel = 0;
    stream.progressCallback(percent, stream.progressContext, &cancel);
    return cancel != 0 ? KCS_ERR_TRANSFER_CANCELLED : KCS_OK;
}

void waitForTransferRate(Clock::time_point start, uint64_t bytesDone) {
    double factor = timeFactor();
    if (factor == 0)
        return;
    // Sleeps until the moment the bytes so far are due at the simulated rate, scaled by the time
    // factor: 4,000,000 bytes at factor 1 are due 0.1 s after start.
    std::chrono::duration<double> due(bytesDone / kTransferBytesPerSecond * factor);
    sleepUntil(start + std::chrono::duration_cast<Clock::duration>(due));
}

// The bytes a download copies, and the code it then answers: a fault set for the next
// download stops it after the fault's bytes.
std::pair<uint64_t, KcsError> downloadLimit(const ItemObject& item, uint64_t size) {
    std::optional<DownloadFault>& fault = sdk().devices[item.device].capture.downloadFault;
    if (!fault)
        return {size, KCS_OK};
    // Clearing the fault here means it affects only this download.
    const DownloadFault taken = *std::exchange(fault, std::nullopt);
    return {std::min(taken.bytes, size), taken.code};
}

} // namespace

KcsError transferItem(const ItemObject& item, uint64_t size, Stream& stream) {
    const Bytes& bytes = *item.item.data;
    if (size > bytes.size())
        return KCS_ERR_INVALID_PARAMETER;
    const auto [limit, faultCode] = downloadLimit(item, size);
    KcsError result = stream.reserve(stream.length() + size);
    if (result == KCS_OK)
        result = reportProgress(stream, 0);
    // A twentieth of the item, held between 64 KiB and 1 MiB: a 10,000,000-byte picture moves in
    // 500,000-byte chunks, a 100,000-byte one in 65,536-byte chunks.
    size_t chunk = std::clamp<size_t>(static_cast<size_t>(size) / kChunksPerItem, kSmallestChunk,
                                      kLargestChunk);
    Clock::time_point start = Clock::now();
    uint32_t reported = 0;
    uint64_t done = 0;
    while (result == KCS_OK && done < limit) {
        size_t length = static_cast<size_t>(std::min<uint64_t>(chunk, limit - done));
        result = stream.append(bytes.data() + done, length);
        done += length;
        waitForTransferRate(start, done);
        // Percent is of the full size, not the limit, so a faulted download stops short of 100. A
        // size of 0 gives a limit of 0, so the loop never runs and never divides by it.
        auto percent = static_cast<uint32_t>(done * 100 / size);
        if (result == KCS_OK && percent > reported) {
            reported = percent;
            result = reportProgress(stream, percent);
        }
    }
    if (result == KCS_OK && faultCode != KCS_OK)
        result = faultCode;
    if (result == KCS_OK && reported < 100)
        result = reportProgress(stream, 100);
    if (result == KCS_OK)
        result = stream.flush();
    return result;
}

} // namespace kestrel_sdk
