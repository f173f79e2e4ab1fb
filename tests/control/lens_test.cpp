// The lens operations of the command layer with either camera: focus steps in both directions
// and sizes, the AF point and the zoom read back with the next frame, and each way they are
// refused, with the text a window shows.
#include "control/lens_control.h"
#include "control_fixture.h"

#include "platform/message_loop.h"
#include "state/shared_state.h"

#include <QRect>
#include <QSize>

using control::FocusDirection;
using control::FocusStepSize;
using control::LensControl;
using Outcome = control::LensResult::Outcome;

namespace {

// One camera setup for the loops: a name for the trace and the connected counts passed to
// openCameras. In kCameras exactly one of the two counts is one.
struct Camera {
    const char* name;
    int kestrel;
    int heron;
};

const Camera kCameras[] = {{"Kestrel", 1, 0}, {"Heron", 0, 1}};

} // namespace

class LensControlTest : public ControlTest {
  protected:
    // Reads from the Kestrel simulator when the Kestrel count is nonzero, otherwise from the Heron
    // one.
    int lensPosition(const Camera& camera) {
        return camera.kestrel ? kestrel_sim::lensPosition() : heron().lensPosition();
    }
    void setLensPosition(const Camera& camera, int position) {
        if (camera.kestrel)
            kestrel_sim::setLensPosition(position);
        else
            heron().setLensPosition(position);
    }
};

// Small, medium and large steps move the lens by 2, 10 and 50, negative toward near. Each camera
// starts from a reset, and the lens is put back to 500 after each step, so every move is measured
// from 500. For example, Near Large must leave the lens at 450.
TEST_F(LensControlTest, FocusStepsMoveTheLensOnlyInLiveView) {
    struct Step {
        FocusDirection direction;
        FocusStepSize size;
        int moved;
    };
    const Step steps[] = {{FocusDirection::Near, FocusStepSize::Small, -2},
                          {FocusDirection::Near, FocusStepSize::Medium, -10},
                          {FocusDirection::Near, FocusStepSize::Large, -50},
                          {FocusDirection::Far, FocusStepSize::Small, 2},
                          {FocusDirection::Far, FocusStepSize::Medium, 10},
                          {FocusDirection::Far, FocusStepSize::Large, 50}};
    for (const Camera& camera : kCameras) {
        SCOPED_TRACE(camera.name);
        resetCameras();
        auto commands = openCameras(camera.kestrel, camera.heron);
        LensControl lens(*commands);
        // Before live view the focus drive is refused with a fixed text, and the lens stays at
        // 500.
        setLensPosition(camera, 500);
        const control::LensResult refused =
            lens.driveFocus(FocusDirection::Far, FocusStepSize::Large);
        EXPECT_EQ(refused.outcome, Outcome::Refused);
        EXPECT_EQ(refused.text,
                  QStringLiteral("Focus drive refused by the camera: not in live view, or busy"));
        EXPECT_EQ(lensPosition(camera), 500);
        commands->liveViewOn();
        for (const Step& step : steps) {
            const control::LensResult done = lens.driveFocus(step.direction, step.size);
            EXPECT_TRUE(done.ok()) << qPrintable(done.text);
            EXPECT_TRUE(done.text.isEmpty());
            EXPECT_EQ(lensPosition(camera), 500 + step.moved);
            setLensPosition(camera, 500);
        }
        commands->liveViewOff();
    }
}

// The AF point and the zoom come back with the next frame, in the camera's AF space.
TEST_F(LensControlTest, AfPointAndZoomShowInTheNextFrame) {
    // The placed AF point must be the centre of the AF rectangle the next frame reports. For zoom
    // 5 centred on (3000, 1600), the shown rectangle is a fifth of the AF space each way and
    // centred there. For a space W wide, its left edge is 3000 - W/10 and its width is W/5.
    for (const Camera& camera : kCameras) {
        SCOPED_TRACE(camera.name);
        resetCameras();
        auto commands = openCameras(camera.kestrel, camera.heron);
        LensControl lens(*commands);
        commands->liveViewOn();
        EXPECT_TRUE(lens.zoomAvailable());
        ASSERT_TRUE(lens.placeAfPoint(QPoint(1500, 1000)).ok());
        ASSERT_TRUE(lens.zoom(5, QPoint(3000, 1600)).ok());
        control::LiveViewFrame frame;
        // Frames come from the live view loop, so the fetch is repeated until it returns a
        // non-empty frame.
        ASSERT_TRUE(waitUntil([&] { return !(frame = commands->fetchLiveViewFrame()).empty(); }));
        const SpaceRect& point = frame.lens.afPoint;
        EXPECT_EQ(QPoint(point.x + point.width / 2, point.y + point.height / 2),
                  QPoint(1500, 1000));
        const QSize space(frame.lens.spaceWidth, frame.lens.spaceHeight);
        const SpaceRect& shown = frame.lens.shown;
        EXPECT_EQ(QRect(shown.x, shown.y, shown.width, shown.height),
                  QRect(3000 - space.width() / 10, 1600 - space.height() / 10, space.width() / 5,
                        space.height() / 5));
        // A zoom factor of 3 and a point with a negative x are both rejected as invalid.
        EXPECT_EQ(lens.zoom(3, QPoint(3000, 1600)).outcome, Outcome::Invalid);
        EXPECT_EQ(lens.placeAfPoint(QPoint(-1, 5)).outcome, Outcome::Invalid);
        commands->liveViewOff();
    }
}

// The focus drive is asked for from inside the capture's wait and returns Busy with its text.
// KcsSendCommand rises by one for the shutter alone, so the drive sent nothing.
TEST_F(LensControlTest, NothingIsSentWhileACommandWaits) {
    auto commands = openCameras(1, 0);
    LensControl lens(*commands);
    commands->liveViewOn();
    const int commandsBefore = kestrel_sim::callCount("KcsSendCommand");
    control::LensResult inside;
    insideNextWait([&] { inside = lens.driveFocus(FocusDirection::Far, FocusStepSize::Small); });
    commands->takePictureToFile();
    EXPECT_EQ(inside.outcome, Outcome::Busy);
    EXPECT_EQ(inside.text, QStringLiteral("Focus drive: wait until the command has ended"));
    EXPECT_EQ(kestrel_sim::callCount("KcsSendCommand"), commandsBefore + 1); // the shutter only
    commands->liveViewOff();
}

// The capabilities are removed before openCameras, so the camera opens without zoom or focus
// drive. Both then answer Unsupported, while the AF point is still sent.
TEST_F(LensControlTest, ACameraWithoutZoomOrFocusDrive) {
    heron().removeCapability(HMD_OBJECT_SOURCE, kCapability_LiveViewZoom);
    heron().removeCapability(HMD_OBJECT_SOURCE, kCapability_FocusDrive);
    auto commands = openCameras(0, 1);
    LensControl lens(*commands);
    commands->liveViewOn();
    EXPECT_FALSE(lens.zoomAvailable());
    const control::LensResult zoomed = lens.zoom(5, QPoint(3000, 2000));
    EXPECT_EQ(zoomed.outcome, Outcome::Unsupported);
    EXPECT_EQ(zoomed.text, QStringLiteral("Zoom: not available on this camera"));
    EXPECT_EQ(lens.driveFocus(FocusDirection::Near, FocusStepSize::Small).outcome,
              Outcome::Unsupported);
    // Makes the AF-point capability set complete with the transfer error; the result text then
    // carries the camera's answer code.
    heron().failCompletion(HMD_CMD_CAP_SET, kCapability_AfPoint, HMD_ERR_TRANSFER, 1);
    const control::LensResult failed = lens.placeAfPoint(QPoint(100, 100));
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_EQ(failed.text, QStringLiteral("AF point failed: camera answer -115"));
    commands->liveViewOff();
}
