// Heron transfers: a 50 MB picture delivered through the driver's data procedure in 64 KiB and
// 1 MiB pieces, into memory and into a file, against plain memcpy and fwrite of the same bytes;
// and a 500 MB movie copied from the simulated camera through the driver's fixed 5 MiB buffer,
// against plain fwrite of the same number of bytes, with the peak memory of each.
#include "bench_support.h"
#include "heron/data_delivery.h"
#include "heron/heron_camera.h"
#include "heron/heron_state.h"
#include "heron_module_sim.h"
#include "platform/debug_output.h"
#include "platform/standard_output.h"
#include "state/shared_state.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr std::size_t kPictureBytes = 50u * 1000 * 1000;
constexpr uint64_t kMovieBytes = 500ull * 1000 * 1000;
constexpr int kRuns = 5;

// Delivers the picture to the data procedure in pieces of the given size, as the module does.
void deliver(const std::vector<unsigned char>& picture, uint32_t pieceSize) {
    Delivery delivery;
    DataInfo info{};
    info.kindFlags = HMD_INFO_FILE_DATA | HMD_INFO_IMAGE;
    info.fileType = HMD_FILE_JPEG;
    info.total = static_cast<uint32_t>(picture.size());
    for (std::size_t offset = 0; offset < picture.size(); offset += pieceSize) {
        info.start = static_cast<uint32_t>(offset);
        info.length =
            static_cast<uint32_t>(std::min<std::size_t>(pieceSize, picture.size() - offset));
        dataProc(delivery.reference(), &info, picture.data() + offset);
    }
}

void removeWritten() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() != ".hmd")
            std::filesystem::remove(entry.path());
}

// Plain fwrite of total bytes in chunks of the buffer's size; with fill, the buffer is filled
// before each chunk, as the camera fills the driver's buffer.
double fwriteSeconds(std::vector<unsigned char>& bytes, uint64_t total, int runs = kRuns,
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
        removeWritten);
}

void pictureDelivery() {
    std::vector<unsigned char> picture(kPictureBytes);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<unsigned char>(i * 31);
    const double memcpySeconds = bestSeconds(kRuns, [&] {
        auto* target = static_cast<unsigned char*>(std::malloc(picture.size()));
        std::memcpy(target, picture.data(), picture.size());
        keepAlive(target + picture.size() / 2);
        std::free(target);
    });
    const double plainWrite = fwriteSeconds(picture, picture.size());
    std::printf("picture: %zu bytes, best of %d runs\n", picture.size(), kRuns);
    std::printf("memcpy                   %8.2f ms\n", memcpySeconds * 1e3);
    std::printf("fwrite                   %8.2f ms\n", plainWrite * 1e3);
    for (uint32_t piece : {64u * 1024, 1024u * 1024}) {
        fileto = 0;
        releaseDeliveredPicture();
        resetPeakResident();
        const std::size_t before = residentBytes();
        const double memory = bestSeconds(
            kRuns, [&] { deliver(picture, piece); }, releaseDeliveredPicture);
        const double peak = static_cast<double>(peakResidentBytes() - before) / picture.size();
        fileto = 1;
        const double file = bestSeconds(
            kRuns, [&] { deliver(picture, piece); }, removeWritten);
        std::printf("%4u KiB pieces: memory %8.2f ms ratio %.2f (goal <= 1.5), file %8.2f ms "
                    "ratio %.2f (goal <= 1.2), peak %.2f x the picture\n",
                    piece / 1024, memory * 1e3, memory / memcpySeconds, file * 1e3,
                    file / plainWrite, peak);
    }
    releaseDeliveredPicture();
}

// Copy and plain writes take turns, so that both meet the same state of the page cache.
void movieCopy(const std::string& modulePath) {
    heron_sim::Control* sim = heron_sim::attach(modulePath);
    sim->reset();
    sim->setMovieSize(kMovieBytes);
    HeronCamera camera;
    std::vector<unsigned char> chunk(5u << 20, 7);
    double copy = 1e9;
    double plainWrite = 1e9;
    double filledWrite = 1e9;
    double peakMiB = 0;
    bool whole = true;
    for (int run = 0; run < 3; ++run) {
        removeWritten();
        camera.startMovie();
        const std::size_t before = residentBytes();
        resetPeakResident();
        copy = std::min(copy, bestSeconds(1, [&] { camera.stopMovie(); }));
        peakMiB = std::max(peakMiB, static_cast<double>(peakResidentBytes() - before) / (1 << 20));
        whole = whole && transfered == 1 && std::filesystem::exists(savedFileNames[0]) &&
                std::filesystem::file_size(savedFileNames[0]) == kMovieBytes;
        removeWritten();
        plainWrite = std::min(plainWrite, fwriteSeconds(chunk, kMovieBytes, 1));
        filledWrite = std::min(filledWrite, fwriteSeconds(chunk, kMovieBytes, 1, true));
    }
    std::printf("movie: %llu bytes copied %s, best of 3 runs\n",
                static_cast<unsigned long long>(kMovieBytes), whole ? "whole" : "NOT WHOLE");
    std::printf("fwrite in 5 MiB chunks   %8.2f ms\n", plainWrite * 1e3);
    std::printf(
        "fill and fwrite          %8.2f ms (the camera's fill of each chunk, then fwrite)\n",
        filledWrite * 1e3);
    std::printf("movie copy               %8.2f ms ratio %.2f to fwrite (goal <= 1.2), %.2f to "
                "fill and fwrite; peak memory %.1f MiB (stays near the 5 MiB buffer)\n",
                copy * 1e3, copy / plainWrite, copy / filledWrite, peakMiB);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    // In memory where the system offers it, so that disk writeback does not decide the figures.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    const auto dir = base / "camera-remote-heron-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink(HERON_MODULE_PATH, dir / "heron.hmd");
    std::filesystem::current_path(dir);
    pictureDelivery();
    movieCopy(HERON_MODULE_PATH);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
