// The program's real windows driven for the live-view benchmarks on the offscreen platform: the
// simulated Kestrel camera (or the Heron camera's module) feeding the window's own live-view
// loop, the frames it shows counted by their paints, and the process's CPU time.
#pragma once

#include "bench_support.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <string>

class QEvent;

using Clock = std::chrono::steady_clock;

constexpr double kCameraFramesPerSecond = 30;

struct FrameSize {
    int width;
    int height;
};

std::string sizeText(FrameSize size);

// Frames the Kestrel camera delivered so far.
int framesFetched();

// The main and live-view windows over a camera with frames of that size, every aid off; at real
// timing the camera paces its frames at its own rate. The Heron camera when one is in use.
void openWindows(FrameSize size, bool realTiming = false);
void closeWindows();

// Counts the paints of the live-view picture: each new frame is painted once.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs the window's own live-view loop for a number of frames; calls sample after each
// frame with the frame count. Returns seconds per frame. The loop must have shown the frames
// it fetched.
double runWindowLoop(int frames, const std::function<void(int)>& sample = {});

struct RealTiming {
    double seconds;  // measured, after the warm-up
    double shown;    // frames shown per second
    double cpuShare; // CPU seconds per second of live view
};

// The window's live view at the camera's own pace, with the program's real sleeps: after a
// warm-up (the camera's start-up), the frames shown and the CPU time over measureMs. prepare
// runs once the windows are open, before live view starts.
RealTiming measureRealTiming(FrameSize size, int warmUpMs, int measureMs,
                             const std::function<void()>& prepare = {});

// The Heron camera's module, linked into a working directory of its own from where the program
// loads it, in use for the windows opened until leaveHeronCamera. Once per run.
void useHeronCamera();
void leaveHeronCamera();
bool heronCameraInUse();
