// Download of a 50 MB picture from the simulated Kestrel camera through the driver's download
// path, into memory and into a file, against plain memcpy and fwrite of the same bytes
// measured in the same run; the peak memory of a download into memory; and the resident
// memory over a long shoot to files.
#include "bench_support.h"
#include "kcsdk_sim.h"
#include "kestrel/kestrel_camera.h"
#include "kestrel/kestrel_state.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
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
constexpr int kRuns = 7;

KcsError keepItem(uint32_t event, KcsRef item, void* slot) {
    if (event == KCS_EVENT_ITEM_CREATED)
        *static_cast<KcsRef*>(slot) = item; // kept: the benchmark downloads it again and again
    return KCS_OK;
}

// Shoots once and returns the camera item of the picture, without downloading it. The
// picture goes to the PC and stays on the card as well, so that it can be downloaded again
// and again.
KcsRef shootItem(KestrelCamera& camera) {
    constexpr int32_t kCardAndPc = 3;
    KcsSetPropertyData(camera.camera, KCS_PROP_SAVE_TO, 0, sizeof kCardAndPc, &kCardAndPc);
    KcsSetCapacity(camera.camera, Capacity{0x7FFFFFFF, 0x1000, 1});
    KcsRef item = nullptr;
    KcsSetObjectEventHandler(camera.camera, KCS_EVENT_ALL_OBJECT, keepItem, &item);
    KcsSendCommand(camera.camera, KCS_CMD_TAKE_PICTURE, 0);
    while (item == nullptr && platform::waitMessage()) {
    }
    return item;
}

// Resident memory over a long shoot of full-size pictures to files: it must not grow with
// the pictures taken.
void benchLongShoot() {
    constexpr int kEarlyShot = 20;
    constexpr int kShots = 200;
    kestrel_sim::reset();
    kestrel_sim::setTimeFactor(0);
    KestrelCamera camera;
    imagesPerShot = 1;
    std::size_t early = 0;
    for (int shot = 1; shot <= kShots; ++shot) {
        camera.takePictureToFile();
        std::filesystem::remove(savedFileNames[0]);
        if (shot == kEarlyShot)
            early = residentBytes();
    }
    const std::size_t late = residentBytes();
    std::printf("resident memory over a shoot of %d pictures to files: %.1f MB at shot %d, %.1f MB "
                "at the end, %+.1f kB a shot (goal within +-10 kB)\n",
                kShots, early / 1e6, kEarlyShot, late / 1e6,
                (static_cast<double>(late) - early) / (kShots - kEarlyShot) / 1e3);
}

std::string itemFileName(KcsRef item) {
    DirectoryItemInfo info{};
    KcsGetDirectoryItemInfo(item, &info);
    return info.fileName;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    const auto dir = std::filesystem::temp_directory_path() / "camera-remote-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    kestrel_sim::reset();
    kestrel_sim::setTimeFactor(0);
    kestrel_sim::setPictureSize(kPictureBytes);
    KestrelCamera camera;
    const std::size_t residentBeforeShot = residentBytes();
    KcsRef item = shootItem(camera);
    const std::string name = itemFileName(item);

    fileto = 0;
    filesRemaining = 1 << 30; // every download below is one the driver expects
    resetPeakResident();
    KestrelCamera::downloadImage(item);
    const double peakRatio =
        static_cast<double>(peakResidentBytes() - residentBeforeShot) / kPictureBytes;
    const std::vector<unsigned char> picture(imageBuffer, imageBuffer + imageBufferSize);

    const double memcpySeconds = bestSeconds(kRuns, [&] {
        auto* target = static_cast<unsigned char*>(std::malloc(picture.size()));
        std::memcpy(target, picture.data(), picture.size());
        keepAlive(target + picture.size() / 2);
        std::free(target);
    });
    const double memorySeconds = bestSeconds(kRuns, [&] { KestrelCamera::downloadImage(item); });

    const auto removeFiles = [&] {
        std::filesystem::remove("plain.bin");
        std::filesystem::remove(name);
    };
    const double fwriteSeconds = bestSeconds(
        kRuns,
        [&] {
            FILE* file = std::fopen("plain.bin", "wb");
            std::fwrite(picture.data(), 1, picture.size(), file);
            std::fclose(file);
        },
        removeFiles);
    fileto = 1;
    const double fileSeconds = bestSeconds(
        kRuns, [&] { KestrelCamera::downloadImage(item); }, removeFiles);

    std::printf("picture: %zu bytes, best of %d runs\n", picture.size(), kRuns);
    std::printf("memcpy          %8.2f ms\n", memcpySeconds * 1e3);
    std::printf("memory download %8.2f ms  ratio %.2f (goal <= 2.0)\n", memorySeconds * 1e3,
                memorySeconds / memcpySeconds);
    std::printf("fwrite          %8.2f ms\n", fwriteSeconds * 1e3);
    std::printf("file download   %8.2f ms  ratio %.2f (goal <= 1.2)\n", fileSeconds * 1e3,
                fileSeconds / fwriteSeconds);
    std::printf("peak memory while a picture is on the camera and downloaded to memory: %.2f x the "
                "picture (goal < 2.5)\n",
                peakRatio);
    KcsRelease(item);
    benchLongShoot();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
