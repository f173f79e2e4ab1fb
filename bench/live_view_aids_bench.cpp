// The live-view aids on frames of the simulated camera's scene, each aid's own cost per frame
// and all of them together, as ratios to a plain libjpeg-turbo decode of the same frames
// measured in the same run (CPU time of this thread, the best of several rounds). The frames
// are decoded as the window decodes them; the bench checks that they are real (the size asked
// for, a histogram with the scene's tones, edges for peaking) and exits non-zero when they are
// not. --quick: few frames and rounds, to show that the measurements are valid.
#include "bench_support.h"
#include "digital_crop.h"
#include "frame_pixels.h"
#include "image_decoding.h"
#include "live_view_aids.h"
#include "magnifier.h"
#include "plain_jpeg_decoder.h"
#include "sim_media/jpeg_encoder.h"
#include "sim_media/live_view_frames.h"
#include "sim_media/scene_renderer.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// Frames of the scene and rounds over them; fewer for a quick run.
int frameCount = 10;
int rounds = 11;
constexpr double kAllAidsGoal = 0.6;
constexpr int kLeastTones = 32;

struct FrameSize {
    int width;
    int height;
};

struct Frames {
    std::vector<sim_media::SharedBytes> jpegs;
    std::vector<QImage> decoded;
};

Frames makeFrames(FrameSize size) {
    sim_media::LiveViewFrames source;
    Frames frames;
    for (int i = 0; i < frameCount; ++i) {
        frames.jpegs.push_back(source.frame(size.width, size.height, i * 3));
        const sim_media::Bytes& jpeg = *frames.jpegs.back();
        frames.decoded.push_back(decodeLiveViewFrame(jpeg.data(), static_cast<int32_t>(jpeg.size()),
                                                     QSize(size.width, size.height)));
        requireValid(frames.decoded.back().size() == QSize(size.width, size.height),
                     "frame " + std::to_string(i) + " decoded to the size asked for");
    }
    return frames;
}

// This thread's CPU time: other processes on the machine take less from the figures than
// they would from wall time.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Seconds per frame of `work` over every frame, the best of several rounds; `prepare` runs
// untimed before each frame.
double secondsPerFrame(const std::function<void(int)>& work,
                       const std::function<void(int)>& prepare = {}) {
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        double total = 0;
        for (int i = 0; i < frameCount; ++i) {
            if (prepare)
                prepare(i);
            const double start = threadCpuSeconds();
            work(i);
            total += threadCpuSeconds() - start;
        }
        best = round == 0 ? total : std::min(best, total);
    }
    return best / frameCount;
}

double plainDecodeSeconds(const Frames& frames) {
    std::vector<unsigned char> pixels;
    return secondsPerFrame([&](int i) {
        const sim_media::Bytes& jpeg = *frames.jpegs[i];
        requireValid(decodeJpegPlain(jpeg.data(), jpeg.size(), pixels), "a plain decode");
        keepAlive(pixels.data());
    });
}

double windowDecodeSeconds(const Frames& frames, FrameSize size) {
    return secondsPerFrame([&](int i) {
        const sim_media::Bytes& jpeg = *frames.jpegs[i];
        const QImage frame = decodeLiveViewFrame(jpeg.data(), static_cast<int32_t>(jpeg.size()),
                                                 QSize(size.width, size.height));
        keepAlive(frame.constBits());
    });
}

// The last picture taken, for the onion skin: a still of the scene at three times the frame's
// size, so that it is scaled once when first laid over a frame.
QImage lastPicture(FrameSize size) {
    sim_media::StillScene scene;
    scene.caption = "onion skin";
    const sim_media::Bytes jpeg =
        sim_media::encodeJpeg(sim_media::renderStill(size.width * 3, size.height * 3, scene), 90);
    return decodePicture(jpeg.data(), static_cast<int32_t>(jpeg.size()));
}

// The aids with these settings over a copy of each frame (copied untimed).
double aidSeconds(const Frames& frames, aids::LiveViewAids& liveAids,
                  const aids::AidSettings& settings, QImage& work) {
    liveAids.setSettings(settings);
    return secondsPerFrame(
        [&](int) {
            const auto pixels = aids::framePixels(work);
            const auto skipped = liveAids.apply(*pixels);
            requireValid(skipped.empty(), skipped.empty() ? std::string() : skipped.front());
        },
        [&](int i) {
            std::memcpy(work.bits(), frames.decoded[i].constBits(), work.sizeInBytes());
        });
}

// A 5x digital crop of each frame around its centre, scaled up into a frame of the same size.
double cropSeconds(const Frames& frames, QImage& work) {
    const QSize size = work.size();
    const auto region =
        aids::magnifiedRegion(size, QRectF(QPointF(0, 0), size), aids::Magnification::Five);
    requireValid(static_cast<bool>(region), "the magnified region");
    aids::DigitalCrop crop;
    return secondsPerFrame([&](int i) {
        const auto from = aids::framePixels(frames.decoded[i]);
        const auto to = aids::framePixels(work);
        const auto skipped = crop.cropInto(*from, *region, *to);
        requireValid(!skipped, skipped.value_or(""));
    });
}

// The last frame's histogram counted its grid of pixels and spread over the scene's many
// tones; peaking found its edges.
void checkAnalysis(const aids::LiveViewAids& liveAids, FrameSize size) {
    const aids::Histogram& histogram = liveAids.histogram();
    const int step = aids::histogramSampleStep(size.width, size.height);
    const auto grid = static_cast<uint64_t>((size.width + step - 1) / step) *
                      static_cast<uint64_t>((size.height + step - 1) / step);
    requireValid(histogram.pixelCount() == grid, "the histogram counts its grid of the frame");
    const auto tones = std::count_if(histogram.luma.begin(), histogram.luma.end(),
                                     [](uint32_t count) { return count > 0; });
    requireValid(tones >= kLeastTones, "the histogram holds the scene's tones");
    requireValid(liveAids.peakingCount() > 0, "peaking finds edges in the scene");
}

void benchSize(FrameSize size) {
    const Frames frames = makeFrames(size);
    QImage work(size.width, size.height, QImage::Format_RGB32);
    aids::LiveViewAids liveAids;
    liveAids.onionSkin().setPicture(lastPicture(size));

    const double plain = plainDecodeSeconds(frames);
    const double decode = windowDecodeSeconds(frames, size);
    std::printf("%dx%d: plain decode %.3f ms; the window's decode %.3f ms (ratio %.2f)\n",
                size.width, size.height, plain * 1e3, decode * 1e3, ratio(decode, plain));

    struct Aid {
        const char* name;
        void (*turnOn)(aids::AidSettings&);
    };
    const Aid each[] = {
        {"histogram", [](aids::AidSettings& s) { s.histogram = true; }},
        {"peaking", [](aids::AidSettings& s) { s.peaking.on = true; }},
        {"clipping", [](aids::AidSettings& s) { s.clipping = true; }},
        {"grid", [](aids::AidSettings& s) { s.grid = aids::GridMode::Thirds; }},
        {"onion skin", [](aids::AidSettings& s) { s.onionSkin = true; }},
    };
    aids::AidSettings all;
    for (const Aid& aid : each) {
        aids::AidSettings settings;
        aid.turnOn(settings);
        aid.turnOn(all);
        const double seconds = aidSeconds(frames, liveAids, settings, work);
        std::printf("  %-12s %.3f ms  ratio %.2f\n", aid.name, seconds * 1e3,
                    ratio(seconds, plain));
    }
    const double crop = cropSeconds(frames, work);
    std::printf("  %-12s %.3f ms  ratio %.2f (5x digital crop)\n", "magnifier", crop * 1e3,
                ratio(crop, plain));
    const double together = aidSeconds(frames, liveAids, all, work);
    checkAnalysis(liveAids, size);
    std::printf("  %-12s %.3f ms  ratio %.2f (goal <= %.1f)\n", "all aids", together * 1e3,
                ratio(together, plain), kAllAidsGoal);
    std::printf("  decode + all aids ratio %.2f\n", ratio(decode + together, plain));
}

} // namespace

int main(int argc, char** argv) {
    if (quickRun(argc, argv)) {
        frameCount = 3;
        rounds = 2;
    }
    for (FrameSize size : {FrameSize{1024, 576}, FrameSize{1280, 720}})
        benchSize(size);
    return 0;
}
