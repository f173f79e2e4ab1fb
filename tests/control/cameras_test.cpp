// What the command layer knows of the cameras: how many, which makes, the active one, each
// one's model name and battery, and the switch between them.
#include "control_fixture.h"

using control::Make;

// With one camera of each make, present(Both) holds and Kestrel is active first. The no-argument
// cameraName and batteryLevel follow the active make: 55 before the switch, 42 after it.
TEST_F(ControlTest, KnowsEachCamera) {
    kestrel_sim::setModelName("Kestrel Body");
    kestrel_sim::setBatteryLevel(55);
    heron().setModelName("Heron Body");
    heron().setBatteryLevel(42);
    auto control = openCameras(1, 1);
    EXPECT_EQ(control->cameraCount(), 2);
    EXPECT_TRUE(control->present(Make::Kestrel));
    EXPECT_TRUE(control->present(Make::Heron));
    EXPECT_TRUE(control->present(Make::Both));
    EXPECT_EQ(control->activeMake(), Make::Kestrel);
    EXPECT_EQ(control->modelName(Make::Kestrel), QStringLiteral("Kestrel Body"));
    EXPECT_EQ(control->modelName(Make::Heron), QStringLiteral("Heron Body"));
    EXPECT_EQ(control->cameraName(), QStringLiteral("Kestrel Body"));
    EXPECT_EQ(control->batteryLevel(Make::Kestrel), 55);
    EXPECT_EQ(control->batteryLevel(Make::Heron), 42);
    EXPECT_EQ(control->batteryLevel(), 55);

    std::vector<Make> switched;
    QObject::connect(control.get(), &control::CameraControl::activeMakeChanged, control.get(),
                     [&](Make make) { switched.push_back(make); });
    // switchCamera returns true only when the active make changes. The repeated call to Heron
    // returns false and emits no second activeMakeChanged.
    EXPECT_TRUE(control->switchCamera(Make::Heron));
    EXPECT_FALSE(control->switchCamera(Make::Heron));
    EXPECT_EQ(control->activeMake(), Make::Heron);
    EXPECT_EQ(control->cameraName(), QStringLiteral("Heron Body"));
    EXPECT_EQ(control->batteryLevel(), 42);
    EXPECT_EQ(switched, std::vector<Make>({Make::Heron}));
}

// Cases of one Kestrel camera, one Heron camera and no camera. present(Both) is false in each, and
// a switch to the other make is refused, including a switch to Kestrel when no camera is found.
TEST_F(ControlTest, KnowsASingleCamera) {
    struct Case {
        int kestrel;
        int heron;
        Make active;
    };
    for (const Case c :
         {Case{1, 0, Make::Kestrel}, Case{0, 1, Make::Heron}, Case{0, 0, Make::None}}) {
        SCOPED_TRACE(static_cast<int>(c.active));
        // Each case builds a new CameraControl on the simulators as the previous case left them;
        // only the connected counts are set anew.
        auto control = openCameras(c.kestrel, c.heron);
        EXPECT_EQ(control->cameraCount(), c.kestrel + c.heron);
        EXPECT_EQ(control->present(Make::Kestrel), c.kestrel == 1);
        EXPECT_EQ(control->present(Make::Heron), c.heron == 1);
        EXPECT_FALSE(control->present(Make::Both));
        EXPECT_EQ(control->activeMake(), c.active);
        EXPECT_FALSE(
            control->switchCamera(c.active == Make::Kestrel ? Make::Heron : Make::Kestrel));
    }
}
