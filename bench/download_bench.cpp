// Download of a 50 MB picture from the simulated Kestrel camera through the driver, into
// memory and into a file, against plain memcpy and fwrite of the same bytes in the same run.
#include "bench_support.h"
#include "camera/shared_state.h"
#include "kcsdk_sim.h"
#include "kestrel/kestrel_camera.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kPictureBytes = 50u * 1000 * 1000;
constexpr int kRuns = 5;

void setUpCamera() {
    kestrel_sim::reset();
    kestrel_sim::setTimeFactor(0);
    kestrel_sim::setPictureSize(kPictureBytes);
    imagesPerShot = 1;
}

// Peak memory of one memory download, measured in a child process of its own so that the
// baselines' buffers do not count.
double peakMemoryRatio() {
    const pid_t child = ::fork();
    if (child == 0) {
        setUpCamera();
        KestrelCamera camera;
        const std::size_t before = residentBytes();
        camera.takePicture();
        const double ratio = static_cast<double>(peakResidentBytes() - before) / kPictureBytes;
        std::_Exit(camera.captureOk == 1 ? static_cast<int>(ratio * 100) : 255);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) / 100.0 : -1.0;
}

} // namespace

int main(int argc, char** argv) {
    const double peakRatio = peakMemoryRatio();
    QCoreApplication app(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / "camera-remote-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);

    setUpCamera();
    KestrelCamera camera;
    camera.takePicture();
    const std::vector<unsigned char> picture(imageBuffer, imageBuffer + imageBufferSize);

    const double memcpySeconds = bestSeconds(kRuns, [&] {
        auto* target = static_cast<unsigned char*>(std::malloc(picture.size()));
        std::memcpy(target, picture.data(), picture.size());
        std::free(target);
    });
    const double fwriteSeconds = bestSeconds(kRuns, [&] {
        FILE* file = std::fopen("plain.bin", "wb");
        std::fwrite(picture.data(), 1, picture.size(), file);
        std::fclose(file);
    });
    const double memorySeconds = bestSeconds(kRuns, [&] { camera.takePicture(); });
    const double fileSeconds = bestSeconds(kRuns, [&] { camera.takePictureToFile(); });

    std::printf("picture: %zu bytes, best of %d runs\n", picture.size(), kRuns);
    std::printf("memcpy          %8.2f ms\n", memcpySeconds * 1e3);
    std::printf("memory download %8.2f ms  ratio %.2f (goal <= 2.0)\n", memorySeconds * 1e3,
                memorySeconds / memcpySeconds);
    std::printf("fwrite          %8.2f ms\n", fwriteSeconds * 1e3);
    std::printf("file download   %8.2f ms  ratio %.2f (goal <= 1.2)\n", fileSeconds * 1e3,
                fileSeconds / fwriteSeconds);
    std::printf("peak memory of a memory download: %.2f x the picture (goal < 2.5)\n", peakRatio);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
