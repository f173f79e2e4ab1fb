// Heron data procedure: DataInfo pieces in file-data and image-row form, into memory or into
// numbered files. The input: a mode byte (bit 0: to file), then pieces, each a DataInfo
// record (50 bytes) and the start of its data (u32 length and bytes; the rest of the piece's
// described length is zeros).
#include "check.h"
#include "heron/data_delivery.h"
#include "heron/heron_state.h"
#include "naming/shot.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"
#include "tape.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Longest piece handed to the procedure: a module holds the bytes it describes.
constexpr uint64_t kLargestPiece = uint64_t{1} << 24;
constexpr int kMostPieces = 64;

void prepare() {
    char pattern[] = "/tmp/heron-delivery-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern) != nullptr);
    std::filesystem::current_path(pattern);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
}

uint64_t describedLength(const DataInfo& info) {
    if (info.kindFlags & HMD_INFO_FILE_DATA)
        return info.length;
    return uint64_t{info.rows} * info.bytesPerRow;
}

// Reads every byte of the picture handed to the window.
void readDeliveredPicture() {
    unsigned sum = 0;
    for (uint32_t i = 0; i < imageBufferSize; ++i)
        sum += imageBuffer[i];
    volatile unsigned sink = sum;
    (void)sink;
}

void clearRun() {
    releaseDeliveredPicture();
    std::memset(savedFileNames, 0, sizeof savedFileNames);
    transfered = 0;
    lastFileIndex = 0;
    g_bFileRemoved = false;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    TapeReader tape(data, size);
    fileto = tape.u8() & 1;
    {
        naming::FileNamer namer;
        naming::Shot shot(namer, "Heron H-1");
        Delivery delivery(&shot);
        for (int piece = 0; piece < kMostPieces && !tape.exhausted(); ++piece) {
            DataInfo info;
            auto* raw = reinterpret_cast<uint8_t*>(&info);
            for (std::size_t i = 0; i < sizeof info; ++i)
                raw[i] = tape.u8();
            const std::vector<uint8_t> start = tape.bytes();
            const uint64_t length = describedLength(info);
            if (length > kLargestPiece)
                continue;
            std::vector<uint8_t> bytes(std::max<uint64_t>(length, 1));
            if (!start.empty())
                std::memcpy(bytes.data(), start.data(), std::min<uint64_t>(start.size(), length));
            dataProc(delivery.reference(), &info, bytes.data());
        }
        if (imageBuffer != nullptr)
            readDeliveredPicture();
        for (const auto& name : savedFileNames)
            FUZZ_CHECK(strnlen(name, kSavedFileNameLength) < kSavedFileNameLength);
    }
    clearRun();
    return 0;
}
