// Download of a 50 MB picture from the simulated Kestrel camera through the driver's download
// path, into memory and into a file, against plain memcpy and fwrite of the same bytes
// measured in the same run; the peak memory of a download into memory; and the resident
// memory over a long shoot to files. Each measured run downloads a picture of its own and must
// have delivered it whole where it was asked to; else the benchmark ends with status 1 and the
// reason.
// --quick: a 5 MB picture, few runs and a short shoot.
#include "bench_support.h"
#include "kcsdk_sim.h"
#include "kestrel/delivered_image.h"
#include "kestrel/kestrel_camera.h"
#include "kestrel/kestrel_state.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/standard_output.h"
#include "sim_media/content_hash.h"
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
    int runs;
    int earlyShot;
    int shots;
};

constexpr Sizes kFull{50u * 1000 * 1000, 7, 20, 200};
constexpr Sizes kQuick{5u * 1000 * 1000, 2, 5, 20};

// The item the camera announced last.
KcsRef announcedItem = nullptr;

KcsError keepItem(uint32_t event, KcsRef item, void*) {
    if (event == KCS_EVENT_ITEM_CREATED)
        announcedItem = item; // kept: the benchmark downloads it itself
    return KCS_OK;
}

// A picture on the camera card, made for one run: each run downloads another picture, so that
// memory or a file left by the run before cannot pass for it.
struct Shot {
    KcsRef item = nullptr;
    kestrel_sim::MadeFile made;
};

// Shoots once and returns the camera item of the picture, without downloading it. The
// picture goes to the PC and stays on the card as well.
Shot shoot(KestrelCamera& camera, std::size_t pictureBytes) {
    constexpr int32_t kCardAndPc = 3;
    KcsSetPropertyData(camera.camera, KCS_PROP_SAVE_TO, 0, sizeof kCardAndPc, &kCardAndPc);
    KcsSetCapacity(camera.camera, Capacity{0x7FFFFFFF, 0x1000, 1});
    announcedItem = nullptr;
    KcsSetObjectEventHandler(camera.camera, KCS_EVENT_ALL_OBJECT, keepItem, nullptr);
    KcsSendCommand(camera.camera, KCS_CMD_TAKE_PICTURE, 0);
    while (announcedItem == nullptr && platform::waitMessage()) {
    }
    const std::vector<kestrel_sim::MadeFile> made = kestrel_sim::madeFiles();
    requireValid(announcedItem != nullptr && !made.empty() && made.back().size == pictureBytes,
                 "the camera made no picture of " + std::to_string(pictureBytes) + " bytes");
    return Shot{announcedItem, made.back()};
}

// Takes the shot's picture off the card.
void dropShot(Shot& shot) {
    if (shot.item == nullptr)
        return;
    KcsDeleteDirectoryItem(shot.item);
    KcsRelease(shot.item);
    shot.item = nullptr;
}

void removeWritten() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove(entry.path());
}

// Resident memory over a long shoot of full-size pictures to files: it must not grow with
// the pictures taken.
void benchLongShoot(const Sizes& sizes) {
    kestrel_sim::reset();
    kestrel_sim::setTimeFactor(0);
    KestrelCamera camera;
    imagesPerShot = 1;
    std::size_t early = 0;
    for (int shot = 1; shot <= sizes.shots; ++shot) {
        camera.takePictureToFile();
        const std::vector<kestrel_sim::MadeFile> made = kestrel_sim::madeFiles();
        requireValid(camera.captureOk == 1 && !made.empty() &&
                         fileHash(savedFileNames[0]) == made.back().hash,
                     "shot " + std::to_string(shot) + " of the long shoot is not on the PC whole");
        std::filesystem::remove(savedFileNames[0]);
        if (shot == sizes.earlyShot)
            early = residentBytes();
    }
    const std::size_t late = residentBytes();
    requireValid(early != 0 && late != 0, "no resident memory read");
    std::printf("resident memory over a shoot of %d pictures to files: %.1f MB at shot %d, %.1f MB "
                "at the end, %+.1f kB a shot (goal within +-10 kB)\n",
                sizes.shots, early / 1e6, sizes.earlyShot, late / 1e6,
                (static_cast<double>(late) - early) / (sizes.shots - sizes.earlyShot) / 1e3);
}

// Makes the next download the one a capture expects, into memory or a file.
void expectDownload(bool toFile) {
    releaseDeliveredImage();
    fileto = toFile ? 1 : 0;
    filesRemaining = 1;
    downloadComplete = 0;
    downloadFailed = 0;
}

// The download just measured delivered the shot's whole picture where it was asked to.
void requireDelivered(const Shot& shot, bool toFile) {
    requireValid(downloadComplete == 1 && downloadFailed == 0, "the download did not complete");
    if (toFile) {
        requireValid(fileHash(fname) == shot.made.hash,
                     std::string("the file ") + fname + " does not hold the picture");
        return;
    }
    requireValid(imageBuffer != nullptr && imageBufferSize == shot.made.size &&
                     sim_media::contentHash(imageBuffer, imageBufferSize) == shot.made.hash,
                 "the picture in memory is not the camera's");
}

// Seconds of the best of the runs of a download, each of a new shot, into memory or a file.
double downloadSeconds(KestrelCamera& camera, const Sizes& sizes, bool toFile) {
    Shot shot;
    const double seconds = bestSeconds(
        sizes.runs, [&] { camera.downloadImage(shot.item); },
        [&] {
            dropShot(shot);
            removeWritten();
            shot = shoot(camera, sizes.pictureBytes);
            expectDownload(toFile);
        },
        [&] { requireDelivered(shot, toFile); });
    dropShot(shot);
    removeWritten();
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    const Sizes& sizes = quickRun(argc, argv) ? kQuick : kFull;
    enterScratchDirectory(std::filesystem::temp_directory_path() / "camera-remote-bench");

    kestrel_sim::reset();
    kestrel_sim::setTimeFactor(0);
    kestrel_sim::setPictureSize(sizes.pictureBytes);
    KestrelCamera camera;
    const std::size_t residentBeforeShot = residentBytes();
    Shot first = shoot(camera, sizes.pictureBytes);
    expectDownload(false);
    resetPeakResident();
    camera.downloadImage(first.item);
    const double peakRatio =
        static_cast<double>(peakResidentBytes() - residentBeforeShot) / sizes.pictureBytes;
    requireDelivered(first, false);
    const std::vector<unsigned char> picture(imageBuffer, imageBuffer + imageBufferSize);
    dropShot(first);

    const double memcpySeconds = bestSeconds(sizes.runs, [&] {
        auto* target = static_cast<unsigned char*>(std::malloc(picture.size()));
        std::memcpy(target, picture.data(), picture.size());
        keepAlive(target + picture.size() / 2);
        std::free(target);
    });
    const double memorySeconds = downloadSeconds(camera, sizes, false);
    const double fwriteSeconds = bestSeconds(
        sizes.runs,
        [&] {
            FILE* file = std::fopen("plain.bin", "wb");
            std::fwrite(picture.data(), 1, picture.size(), file);
            std::fclose(file);
        },
        removeWritten,
        [&] {
            requireValid(fileHolds("plain.bin", picture.data(), picture.size()),
                         "fwrite did not write the picture");
        });
    const double fileSeconds = downloadSeconds(camera, sizes, true);

    std::printf("picture: %zu bytes, best of %d runs\n", picture.size(), sizes.runs);
    std::printf("memcpy          %8.2f ms\n", memcpySeconds * 1e3);
    std::printf("memory download %8.2f ms  ratio %.2f (goal <= 2.0)\n", memorySeconds * 1e3,
                ratio(memorySeconds, memcpySeconds));
    std::printf("fwrite          %8.2f ms\n", fwriteSeconds * 1e3);
    std::printf("file download   %8.2f ms  ratio %.2f (goal <= 1.2)\n", fileSeconds * 1e3,
                ratio(fileSeconds, fwriteSeconds));
    std::printf("peak memory while a picture is on the camera and downloaded to memory: %.2f x the "
                "picture (goal < 2.5)\n",
                peakRatio);
    releaseDeliveredImage();
    benchLongShoot(sizes);
    return 0;
}
