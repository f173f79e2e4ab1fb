// Live view without a window: the command layer's own frame loop, and frames signalled only
// while someone has subscribed, each the camera's own encoded frame.
#include "control/camera_globals.h"
#include "control_fixture.h"

#include "camera/camera.h"
#include "platform/message_loop.h"
#include "state/shared_state.h"

using control::Command;
using Outcome = control::CommandResult::Outcome;

namespace {

// The frames the camera delivered from now on.
long long framesSince(long long start) {
    // The difference from the simulator's frame counter; it counts the frames the camera
    // delivered, whether or not they were signalled.
    return kestrel_sim::liveViewFrameNumber() - start;
}

} // namespace

// Three phases on one live view. Frames without a subscriber are taken but not signalled. Frames
// after subscribeFrames are signalled. After unsubscribeFrames the signalled count stops while the
// camera keeps delivering.
TEST_F(ControlTest, LiveViewFramesSignalOnlyWhileSubscribed) {
    auto control = openCameras(1, 0);
    std::vector<QByteArray> signalled;
    int differentFromCamera = 0;
    QObject::connect(control.get(), &control::CameraControl::liveViewFrameFetched, control.get(),
                     [&](const QByteArray& frame) {
                         // A copy of the camera's live view buffer at the moment of the signal;
                         // each signalled frame must equal it byte for byte.
                         const QByteArray camera(
                             reinterpret_cast<const char*>(theCamera->getLiveViewBuffer()),
                             theCamera->getLiveViewSize());
                         differentFromCamera += frame == camera ? 0 : 1;
                         signalled.push_back(frame);
                     });
    std::vector<bool> switched;
    QObject::connect(control.get(), &control::CameraControl::liveViewSwitched, control.get(),
                     [&](bool on) { switched.push_back(on); });

    ASSERT_EQ(control->request(Command::LiveViewOn).outcome, Outcome::Done);
    EXPECT_EQ(liveViewRunning, 1);
    long long start = kestrel_sim::liveViewFrameNumber();
    ASSERT_TRUE(waitUntil([&] { return framesSince(start) >= 5; })) << "frames without a listener";
    EXPECT_TRUE(signalled.empty());

    control->subscribeFrames();
    ASSERT_TRUE(waitUntil([&] { return signalled.size() >= 5; })) << "frames to a subscriber";
    EXPECT_EQ(differentFromCamera, 0);
    for (const QByteArray& frame : signalled)
        EXPECT_TRUE(frame.startsWith("\xFF\xD8")) << "a JPEG frame";

    control->unsubscribeFrames();
    const size_t whileSubscribed = signalled.size();
    start = kestrel_sim::liveViewFrameNumber();
    ASSERT_TRUE(waitUntil([&] { return framesSince(start) >= 5; }));
    EXPECT_EQ(signalled.size(), whileSubscribed);

    // Ending live view clears the running flag and the stream reference, and liveViewSwitched has
    // reported on and then off.
    ASSERT_EQ(control->request(Command::LiveViewOff).outcome, Outcome::Done);
    EXPECT_EQ(liveViewRunning, 0);
    EXPECT_EQ(liveViewStreamRef, nullptr);
    EXPECT_EQ(switched, std::vector<bool>({true, false}));
    const long long last = kestrel_sim::liveViewFrameNumber();
    // Dispatching until a posted message has run gives the frame loop a chance to take another
    // frame; the unchanged counter shows it took none.
    bool markerDelivered = false;
    platform::postMessage([&] { markerDelivered = true; });
    ASSERT_TRUE(waitUntil([&] { return markerDelivered; }));
    EXPECT_EQ(kestrel_sim::liveViewFrameNumber(), last) << "the loop ended with live view";
}

// A capture asked for while the loop runs is carried out between two frames.
TEST_F(ControlTest, CaptureDuringLiveViewWithoutAWindow) {
    // Two frames first show the loop runs; a further frame after the capture shows the loop went
    // on.
    auto control = openCameras(1, 0);
    ASSERT_EQ(control->request(Command::LiveViewOn).outcome, Outcome::Done);
    const long long start = kestrel_sim::liveViewFrameNumber();
    ASSERT_TRUE(waitUntil([&] { return framesSince(start) >= 2; }));
    EXPECT_EQ(control->request(Command::TakePictureToFile).outcome, Outcome::Done);
    const long long afterCapture = kestrel_sim::liveViewFrameNumber();
    ASSERT_TRUE(waitUntil([&] { return kestrel_sim::liveViewFrameNumber() > afterCapture; }));
    EXPECT_EQ(control->request(Command::LiveViewOff).outcome, Outcome::Done);
}
