// Heron transfers: a 50 MB picture delivered through the driver's data procedure in 64 KiB and
// 1 MiB pieces, into memory and into a file, against plain memcpy and fwrite of the same bytes;
// and a 500 MB movie copied from the simulated camera through the driver's fixed 5 MiB buffer,
// against plain fwrite of the same number of bytes, with the peak memory of each. Each measured
// run must have left the whole picture or movie where it was asked to; else the benchmark ends
// with status 1 and the reason. --quick: a 5 MB picture, a 50 MB movie and few runs.
#include "bench_support.h"
#include "heron/data_delivery.h"
#include "heron/heron_camera.h"
#include "heron/heron_state.h"
#include "heron_module_sim.h"
#include "naming/shot.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Sizes {
    std::size_t pictureBytes;
    uint64_t movieBytes;
    int runs;
    int movieRuns;
};

constexpr Sizes kFull{50u * 1000 * 1000, 500ull * 1000 * 1000, 5, 3};
constexpr Sizes kQuick{5u * 1000 * 1000, 50ull * 1000 * 1000, 2, 1};
constexpr std::size_t kMovieChunk = 5u << 20;

// Delivers the picture to the data procedure in pieces of the given size, as the module does;
// whether every piece was taken and the picture handed on.
bool deliver(const std::vector<unsigned char>& picture, uint32_t pieceSize) {
    naming::FileNamer namer;
    naming::Shot shot(namer, "Heron H-1");
    Delivery delivery(&shot);
    DataInfo info{};
    info.kindFlags = HMD_INFO_FILE_DATA | HMD_INFO_IMAGE;
    info.fileType = HMD_FILE_JPEG;
    info.total = static_cast<uint32_t>(picture.size());
    bool taken = true;
    for (std::size_t offset = 0; offset < picture.size(); offset += pieceSize) {
        info.start = static_cast<uint32_t>(offset);
        info.length =
            static_cast<uint32_t>(std::min<std::size_t>(pieceSize, picture.size() - offset));
        taken = dataProc(delivery.reference(), &info, picture.data() + offset) == HMD_OK && taken;
    }
    return taken && delivery.record()->delivered;
}

// The files the benchmark wrote: every one in the working directory but the module.
std::vector<std::filesystem::path> writtenFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() != ".hmd")
            files.push_back(entry.path());
    return files;
}

void removeWritten() {
    for (const auto& file : writtenFiles())
        std::filesystem::remove(file);
}

// The working directory holds one file besides the module, with exactly these bytes.
void requireOneFileHolding(const std::vector<unsigned char>& bytes, const char* what) {
    const std::vector<std::filesystem::path> files = writtenFiles();
    requireValid(files.size() == 1 && fileHolds(files[0], bytes.data(), bytes.size()),
                 std::string(what) + " did not leave one file with the picture's bytes");
}

// Plain fwrite of total bytes in chunks of the buffer's size; with fill, the buffer is filled
// before each chunk, as the camera fills the driver's buffer.
double fwriteSeconds(std::vector<unsigned char>& bytes, uint64_t total, int runs,
                     bool fill = false) {
    return bestSeconds(
        runs,
        [&] {
            FILE* file = std::fopen("plain.bin", "wb");
            for (uint64_t written = 0; written < total; written += bytes.size()) {
                const auto length =
                    static_cast<std::size_t>(std::min<uint64_t>(bytes.size(), total - written));
                if (fill)
                    std::memset(bytes.data(), static_cast<int>(written & 0xFF), length);
                std::fwrite(bytes.data(), 1, length, file);
            }
            std::fclose(file);
        },
        removeWritten,
        [&] {
            std::error_code error;
            requireValid(std::filesystem::file_size("plain.bin", error) == total,
                         "fwrite did not write every byte");
        });
}

void requirePictureInMemory(const std::vector<unsigned char>& picture) {
    requireValid(imageBuffer != nullptr && imageBufferSize == picture.size() &&
                     std::memcmp(imageBuffer, picture.data(), picture.size()) == 0,
                 "the delivery into memory did not hand on the picture's bytes");
}

// Gives the picture other bytes for each run, so that memory or a file left by the run before
// cannot pass for the run's delivery.
void refill(std::vector<unsigned char>& picture) {
    static unsigned run = 0;
    ++run;
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<unsigned char>(i * 31 + run);
}

void pictureDelivery(const Sizes& sizes) {
    std::vector<unsigned char> picture(sizes.pictureBytes);
    refill(picture);
    const double memcpySeconds = bestSeconds(sizes.runs, [&] {
        auto* target = static_cast<unsigned char*>(std::malloc(picture.size()));
        std::memcpy(target, picture.data(), picture.size());
        keepAlive(target + picture.size() / 2);
        std::free(target);
    });
    const double plainWrite = fwriteSeconds(picture, picture.size(), sizes.runs);
    std::printf("picture: %zu bytes, best of %d runs\n", picture.size(), sizes.runs);
    std::printf("memcpy                   %8.2f ms\n", memcpySeconds * 1e3);
    std::printf("fwrite                   %8.2f ms\n", plainWrite * 1e3);
    bool delivered = false;
    const auto deliveredWhole = [&](const char* where) {
        requireValid(delivered, std::string("a delivery ") + where + " was not taken whole");
    };
    for (uint32_t piece : {64u * 1024, 1024u * 1024}) {
        fileto = 0;
        releaseDeliveredPicture();
        resetPeakResident();
        const std::size_t before = residentBytes();
        const double memory = bestSeconds(
            sizes.runs, [&] { delivered = deliver(picture, piece); },
            [&] {
                releaseDeliveredPicture();
                refill(picture);
            },
            [&] {
                deliveredWhole("into memory");
                requirePictureInMemory(picture);
            });
        const double peak = static_cast<double>(peakResidentBytes() - before) / picture.size();
        fileto = 1;
        const double file = bestSeconds(
            sizes.runs, [&] { delivered = deliver(picture, piece); },
            [&] {
                removeWritten();
                refill(picture);
            },
            [&] {
                deliveredWhole("into a file");
                requireOneFileHolding(picture, "a delivery into a file");
            });
        std::printf("%4u KiB pieces: memory %8.2f ms ratio %.2f (goal <= 1.5), file %8.2f ms "
                    "ratio %.2f (goal <= 1.2), peak %.2f x the picture\n",
                    piece / 1024, memory * 1e3, ratio(memory, memcpySeconds), file * 1e3,
                    ratio(file, plainWrite), peak);
    }
    releaseDeliveredPicture();
}

// The movie copy just measured left the camera's whole movie in its file, and nothing else.
void requireWholeMovie(heron_sim::Control& sim, uint64_t movieBytes) {
    requireValid(transfered == 1 && transferFailed == 0, "the movie copy reported no success");
    const std::vector<heron_sim::MadeFile> made = sim.madeFiles();
    requireValid(!made.empty() && made.back().size == movieBytes,
                 "the camera made no movie of " + std::to_string(movieBytes) + " bytes");
    const std::vector<std::filesystem::path> files = writtenFiles();
    requireValid(files.size() == 1 && files[0].filename() == savedFileNames[0],
                 "the movie copy did not leave exactly its file");
    std::error_code error;
    requireValid(std::filesystem::file_size(files[0], error) == movieBytes &&
                     fileHash(files[0]) == made.back().hash,
                 "the movie file does not hold the camera's movie");
}

// Copy and plain writes take turns, so that both meet the same state of the page cache.
void movieCopy(const std::string& modulePath, const Sizes& sizes) {
    heron_sim::Control* sim = heron_sim::attach(modulePath);
    requireValid(sim != nullptr, "the Heron module cannot be controlled");
    sim->reset();
    sim->setMovieSize(sizes.movieBytes);
    HeronCamera camera;
    std::vector<unsigned char> chunk(kMovieChunk, 7);
    double copy = 1e9;
    double plainWrite = 1e9;
    double filledWrite = 1e9;
    double peakMiB = 0;
    for (int run = 0; run < sizes.movieRuns; ++run) {
        removeWritten();
        camera.startMovie();
        const std::size_t before = residentBytes();
        resetPeakResident();
        copy = std::min(copy, bestSeconds(1, [&] { camera.stopMovie(); }));
        peakMiB = std::max(peakMiB, static_cast<double>(peakResidentBytes() - before) / (1 << 20));
        requireWholeMovie(*sim, sizes.movieBytes);
        removeWritten();
        plainWrite = std::min(plainWrite, fwriteSeconds(chunk, sizes.movieBytes, 1));
        filledWrite = std::min(filledWrite, fwriteSeconds(chunk, sizes.movieBytes, 1, true));
    }
    std::printf("movie: %llu bytes copied whole, best of %d runs\n",
                static_cast<unsigned long long>(sizes.movieBytes), sizes.movieRuns);
    std::printf("fwrite in 5 MiB chunks   %8.2f ms\n", plainWrite * 1e3);
    std::printf(
        "fill and fwrite          %8.2f ms (the camera's fill of each chunk, then fwrite)\n",
        filledWrite * 1e3);
    std::printf("movie copy               %8.2f ms ratio %.2f to fwrite (goal <= 1.2), %.2f to "
                "fill and fwrite; peak memory %.1f MiB (stays near the 5 MiB buffer)\n",
                copy * 1e3, ratio(copy, plainWrite), ratio(copy, filledWrite), peakMiB);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    const Sizes& sizes = quickRun(argc, argv) ? kQuick : kFull;
    // In memory where the system offers it, so that disk writeback does not decide the figures.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    enterScratchDirectory(base / "camera-remote-heron-bench");
    std::filesystem::create_symlink(HERON_MODULE_PATH, "heron.hmd");
    pictureDelivery(sizes);
    movieCopy(HERON_MODULE_PATH, sizes);
    return 0;
}
