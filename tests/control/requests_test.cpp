// The guarded way in: a request while a command waits for its camera is refused at once and
// leaves the camera alone; once the command has ended the same request is carried out.
#include "control/camera_globals.h"
#include "control_fixture.h"

#include "camera/camera.h"

using control::Command;
using control::CommandResult;
using control::Make;
using control::Setting;
using Outcome = control::CommandResult::Outcome;

namespace {

constexpr uint32_t kUnannouncedEvent = 0x0299;

struct Request {
    const char* name;
    std::function<CommandResult(control::CameraControl&)> ask;
};

const Request kRequests[] = {
    {"Take Picture", [](auto& c) { return c.request(Command::TakePicture); }},
    {"To File", [](auto& c) { return c.request(Command::TakePictureToFile); }},
    {"Both", [](auto& c) { return c.request(Command::Both); }},
    {"AF", [](auto& c) { return c.request(Command::AutoFocus); }},
    {"live view", [](auto& c) { return c.request(Command::LiveViewOn); }},
    {"movie", [](auto& c) { return c.request(Command::MovieStart); }},
    {"ISO", [](auto& c) { return c.requestSetting(Setting::Iso, 0); }},
    {"switch", [](auto& c) { return c.requestSwitch(Make::Heron); }},
};

} // namespace

// The Kestrel camera never announces the picture: the capture waits until its limit, and
// each request asked for inside that wait is refused without a call to the camera.
TEST_F(ControlTest, RequestsInsideACommandsWaitAreRefused) {
    auto control = openCameras(1, 1);
    theCamera->downloadTimeoutMs = 100;
    kestrel_sim::setAnnounceEvent(kUnannouncedEvent);
    std::vector<std::pair<std::string, CommandResult>> inside;
    int cameraCallsInside = -1;
    insideNextWait([&] {
        const int before = static_cast<int>(kestrel_sim::callLog().size());
        const int heronBefore = static_cast<int>(heron().commandLog().size());
        for (const Request& request : kRequests)
            inside.emplace_back(request.name, request.ask(*control));
        cameraCallsInside = static_cast<int>(kestrel_sim::callLog().size()) - before +
                            static_cast<int>(heron().commandLog().size()) - heronBefore;
    });
    const CommandResult outer = control->takePicture();
    EXPECT_EQ(outer.outcome, Outcome::Failed);
    ASSERT_EQ(inside.size(), std::size(kRequests));
    for (const auto& [name, result] : inside) {
        SCOPED_TRACE(name);
        EXPECT_EQ(result.outcome, Outcome::Busy);
        EXPECT_EQ(result.error, QStringLiteral("camera busy"));
    }
    EXPECT_EQ(cameraCallsInside, 0);
    EXPECT_EQ(control->activeMake(), Make::Kestrel);
    EXPECT_EQ(movieRecording, 0);

    kestrel_sim::setAnnounceEvent(KCS_EVENT_ITEM_CREATED);
    EXPECT_EQ(control->request(Command::TakePictureToFile).outcome, Outcome::Done);
    EXPECT_EQ(control->requestSwitch(Make::Heron).outcome, Outcome::Done);
    EXPECT_EQ(control->activeMake(), Make::Heron);
}

// The window's way in stays nested: a capture asked for inside another's wait runs there.
TEST_F(ControlTest, OperationsInsideACommandsWaitRun) {
    auto control = openCameras(1, 0);
    theCamera->downloadTimeoutMs = 100;
    kestrel_sim::setAnnounceEvent(kUnannouncedEvent);
    Outcome nested = Outcome::Closed;
    insideNextWait([&] { nested = control->autoFocus().outcome; });
    control->takePicture();
    EXPECT_EQ(nested, Outcome::Done);
}

// A switch is refused while a movie records; requests that make no sense are refused as such.
TEST_F(ControlTest, RefusalsThatDoNotWaitForACommand) {
    auto control = openCameras(1, 1);
    ASSERT_EQ(control->request(Command::MovieStart).outcome, Outcome::Done);
    EXPECT_EQ(control->requestSwitch(Make::Heron).outcome, Outcome::Busy);
    EXPECT_EQ(control->request(Command::MovieStart).outcome, Outcome::Invalid);
    EXPECT_EQ(control->request(Command::MovieStop).outcome, Outcome::Done);
    EXPECT_EQ(control->request(Command::MovieStop).outcome, Outcome::Invalid);
    EXPECT_EQ(control->requestSetting(Setting::AfArea, 0).outcome, Outcome::Invalid);
    EXPECT_EQ(control->requestSetting(Setting::Iso, 10000).outcome, Outcome::Invalid);
    EXPECT_EQ(control->request(Command::SwitchCamera).outcome, Outcome::Invalid);

    auto single = std::move(control);
    single.reset();
    auto one = openCameras(1, 0);
    EXPECT_EQ(one->request(Command::Both).outcome, Outcome::Invalid);
    EXPECT_EQ(one->requestSwitch(Make::Heron).outcome, Outcome::Invalid);
}

// A Heron setting that the module answers late: its wait keeps the windows painting but starts
// no camera work, so a request that arrives during it is refused although no command runs.
TEST_F(ControlTest, RequestsInsideAHeronWaitAreRefused) {
    auto control = openCameras(0, 1);
    const control::SettingChoices iso = control->choices(Setting::Iso);
    ASSERT_GT(iso.names.size(), 1);
    heron().setCompletionDelayPolls(30);
    CommandResult inside;
    bool ran = false;
    insideNextWait([&] {
        ran = true;
        inside = control->request(Command::TakePictureToFile);
    });
    control->select(Setting::Iso, iso.current == 0 ? 1 : 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(inside.outcome, Outcome::Busy);
    EXPECT_TRUE(heron().madeFiles().empty());
    heron().clearFaults();
    EXPECT_EQ(control->request(Command::TakePictureToFile).outcome, Outcome::Done);
}
