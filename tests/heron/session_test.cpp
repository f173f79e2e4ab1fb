// Start-up and shutdown of the Heron driver against the simulated module: the module file,
// the module object, the first camera, and every object closed at the end.
#include "heron/capability_access.h"
#include "heron/module_loader.h"
#include "heron_fixture.h"

#include <filesystem>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(HeronTest, OpensTheFirstCameraWithItsTypeAndName) {
    // The simulator's open-object count before start-up is the baseline. The check after the inner
    // scope compares against it, so any object that the destructor leaves open makes the test
    // fail.
    const int openBefore = sim().openObjects();
    {
        HeronCamera camera;
        EXPECT_EQ(camera.heronCount, 1u);
        EXPECT_STREQ(camera.cameraName, "Heron H-1");
        EXPECT_EQ(cameratype, 69u);
        ASSERT_NE(camera.sourceRef, nullptr);
        // rfind with a start position of 0 matches only at offset 0, so this checks that stdout
        // begins with the temp path line, which ends in a newline.
        EXPECT_EQ(output.stdoutText().rfind("temppath is " + workDir.path() + "\n", 0), 0u);
        const std::vector<std::string>& lines = output.debugWrites();
        // At least seven debug lines are required so that the five-line slice and the final line
        // can both be read without running past the end of the vector.
        ASSERT_GE(lines.size(), 7u);
        EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 5),
                    ElementsAre("Heron constructor called\n", "InitRefObj\n",
                                "module object opened\n", "enumcapabilities\n",
                                "call back function set\n"));
        // The camera type line is the last debug write of start-up; no later start-up step may
        // write after it.
        EXPECT_EQ(lines.back(), "cameratype is 69\n");
        // The module reports the camera as a child while the procedures are registered: it is
        // opened by that event, not a second time.
        EXPECT_THAT(output.debugText(), HasSubstr("ulsrcid is "));
        // This message appears only when the driver opens the source itself. Its absence shows
        // that the child event opened the camera, the case the next test reverses.
        EXPECT_THAT(output.debugText(), Not(HasSubstr("Source object is opened.\n")));
        EXPECT_GT(sim().openObjects(), openBefore);
    }
    // Leaving the scope destroys the camera. The open count must return to the baseline, and the
    // shutdown message must be the final debug write.
    EXPECT_EQ(sim().openObjects(), openBefore);
    EXPECT_EQ(output.debugWrites().back(), "This program has terminated.\n");
}

TEST_F(HeronTest, CameraOpenedByTheDriverWhenNoEventCameFirst) {
    // Per the test's name, no child event reaches the driver before it looks for the camera. The
    // driver then opens the source itself and, as checked below, sends no poll command.
    sim().setCompleteDuringCall(true);
    HeronCamera camera;
    EXPECT_EQ(camera.heronCount, 1u);
    EXPECT_THAT(output.debugText(), HasSubstr("Source object is opened.\n"));
    EXPECT_TRUE(commandsOf(HMD_CMD_POLL).empty());
}

// Each case resets the simulator and arranges one reason why no usable camera exists. Start-up
// must then end with a count of 0, an empty name and the case's final debug line.
TEST_F(HeronTest, StartUpWithoutACamera) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* lastLine;
        // An empty alsoSaid is matched by HasSubstr in any text, so cases without it check only
        // the final line.
        const char* alsoSaid = "";
    };
    const Case cases[] = {
        {"no camera", [] { sim().setConnectedCameras(0); }, "source not found\n",
         "There is no Source object.\n0. Exit\n>"},
        {"source id 0", [] { sim().setSourceIds({0}); }, "oops no heron cameras\n"},
        {"children not a list",
         [] {
             // In the module's own listing, the children capability is a list. Reshaped here to an
             // array type with get and get-array operations, it leads start-up to report "source
             // not found".
             sim().setCapabilityShape(HMD_OBJECT_MODULE, kCapability_Children, HMD_CAP_TYPE_ARRAY,
                                      HMD_OP_GET | HMD_OP_GET_ARRAY);
         },
         "source not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting before arrange keeps one case's change out of the next. Output is cleared
        // after arrange, so only start-up's own lines are compared.
        sim().reset();
        c.arrange();
        output.clear();
        // The camera is constructed inside the loop body, so it is destroyed before the next case
        // resets the simulator.
        HeronCamera camera;
        EXPECT_EQ(camera.heronCount, 0u);
        EXPECT_STREQ(camera.cameraName, "");
        EXPECT_EQ(output.debugWrites().back(), c.lastLine);
        EXPECT_THAT(output.debugText(), HasSubstr(c.alsoSaid));
    }
}

TEST_F(HeronTest, NoModuleFileMeansNothingToCloseAtTheEnd) {
    // Deleting the module file from the working directory makes the module fail to load before any
    // object is opened.
    std::filesystem::remove(workDir.path() + "/heron.hmd");
    {
        HeronCamera camera;
        EXPECT_EQ(camera.moduleRef, nullptr);
    }
    // Stdout holds only the temp path line, and the debug log holds exactly two lines. Nothing
    // else is written, not even the shutdown message, when no module was loaded.
    EXPECT_EQ(output.stdoutText(), "temppath is " + workDir.path() + "\n");
    EXPECT_THAT(output.debugWrites(),
                ElementsAre("Heron constructor called\n", "Failed in loading \"Heron Module\".\n"));
}

TEST_F(HeronTest, ModuleFileWithoutEntryPointIsUnloaded) {
    // The symlink has the module extension but points to another library, so the file is loaded
    // and the entry-point lookup fails. The global entryPoint must stay null.
    std::filesystem::create_symlink(OTHER_LIBRARY_PATH, workDir.path() + "/a.hmd");
    HeronCamera camera;
    EXPECT_EQ(camera.heronCount, 0u);
    EXPECT_THAT(output.stdoutText(), HasSubstr("ModuleEntryPoint cannot be found.\n\n"));
    EXPECT_EQ(entryPoint, nullptr);
}

TEST_F(HeronTest, WorkingDirectoryBeyondTheSearchLimitFindsNoModule) {
    // The path grows in 41-character steps, "/" plus 40 'd', until its length reaches at least
    // kModuleDirectoryLimit + 10. For example, with a limit of 100 and a 30-character start, the
    // length goes 30, 71, 112 and then stops.
    std::string deep = workDir.path();
    while (deep.size() < kModuleDirectoryLimit + 10)
        deep += "/" + std::string(40, 'd');
    std::filesystem::create_directories(deep);
    // The real module is linked into the deep directory, so only the directory's length stops it
    // from being found.
    std::filesystem::create_symlink(HERON_MODULE_PATH, deep + "/heron.hmd");
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    HeronCamera camera;
    EXPECT_EQ(camera.heronCount, 0u);
    EXPECT_EQ(output.debugWrites().back(), "Failed in loading \"Heron Module\".\n");
    // With the working directory past the limit, no temp path line is printed and loading fails.
    EXPECT_THAT(output.stdoutText(), Not(HasSubstr("temppath is")));
}

namespace {

// Collects the ids of the simulator's open source objects in openObjectList order, so a test can
// see which cameras are still open.
std::vector<uint32_t> openSources(heron_sim::Control& sim) {
    std::vector<uint32_t> ids;
    for (const heron_sim::OpenObject& open : sim.openObjectList())
        if (open.type == HMD_OBJECT_SOURCE)
            ids.push_back(open.id);
    return ids;
}

} // namespace

TEST_F(HeronTest, TheFirstOfTwoCamerasIsTheOnlyOneOpened) {
    sim().setConnectedCameras(2);
    // Two connected cameras with ids 0x11 and 0x12. Only the first may become the module node's
    // single child and the camera's sourceRef.
    sim().setSourceIds({0x11, 0x12});
    HeronCamera camera;
    ASSERT_EQ(camera.heronCount, 1u);
    ASSERT_EQ(camera.moduleRef->childCount, 1u);
    EXPECT_EQ(camera.sourceRef, camera.moduleRef->children[0]);
    EXPECT_EQ(camera.sourceRef->id, 0x11u);
    EXPECT_STREQ(camera.cameraName, "Heron H-1");
    EXPECT_THAT(openSources(sim()), ElementsAre(0x11u));
    // Every logged open command is checked, not just the objects still open. Opening the second
    // camera and closing it again would also fail here.
    for (const heron_sim::Command& open : commandsOf(HMD_CMD_OPEN))
        EXPECT_NE(open.param, 0x12u) << "the second camera was opened";
}

// The module's event for the first camera finds it busy, the event for the second opens that
// one: start-up opens the first camera and closes the second again.
TEST_F(HeronTest, SecondCameraOpenedByItsEventIsClosedAgain) {
    sim().setConnectedCameras(2);
    sim().setSourceIds({0x11, 0x12});
    // The first open of source 0x11 fails with busy, so the event for it opens nothing. The driver
    // then opens that camera itself, and the event for 0x12 opens the second one.
    sim().failCommand(HMD_CMD_OPEN, 0x11, false, HMD_ERR_BUSY, 1);
    HeronCamera camera;
    ASSERT_EQ(camera.heronCount, 1u);
    EXPECT_THAT(output.debugText(), HasSubstr("Source object is opened.\n"));
    ASSERT_EQ(camera.moduleRef->childCount, 1u);
    EXPECT_EQ(camera.sourceRef->id, 0x11u);
    // Only 0x11 is still open after start-up, though 0x12 was opened by its event, so start-up
    // closed the second camera again.
    EXPECT_THAT(openSources(sim()), ElementsAre(0x11u));
}

TEST_F(HeronTest, LongCameraNameIsCutToFitAndTheCameraCounts) {
    // The 200-character model name is longer than the name buffer. It is cut to
    // kHeronCameraNameLength - 1 characters plus the terminator, and the camera still counts.
    sim().setModelName(std::string(200, 'N'));
    HeronCamera camera;
    EXPECT_EQ(camera.heronCount, 1u);
    EXPECT_EQ(std::string(camera.cameraName), std::string(kHeronCameraNameLength - 1, 'N'));
}

TEST_F(HeronTest, UnreadableNameKeepsTheCameraCounted) {
    // A failed name read leaves cameraName empty but keeps heronCount at 1. The failure is the
    // last line start-up writes.
    sim().failCommand(HMD_CMD_CAP_GET, kCapability_Name, false, HMD_ERR_BUSY, 1);
    HeronCamera camera;
    EXPECT_EQ(camera.heronCount, 1u);
    EXPECT_STREQ(camera.cameraName, "");
    EXPECT_EQ(output.debugWrites().back(), "get camera name failed\n");
}

TEST_F(HeronTest, CapabilityCountThatChangesIsReadAgain) {
    // The module's capability count answers count-changed twice. The filtered log must show three
    // count commands before the first info command, so the driver asks for the count again instead
    // of reading records with an old count.
    sim().failCommand(HMD_CMD_CAP_COUNT, 0, true, HMD_ERR_CAP_COUNT_CHANGED, 2);
    HeronCamera camera;
    EXPECT_EQ(camera.heronCount, 1u);
    std::vector<uint32_t> moduleCommands;
    for (const heron_sim::Command& logged : sim().commandLog())
        if (logged.objectType == HMD_OBJECT_MODULE &&
            (logged.command == HMD_CMD_CAP_COUNT || logged.command == HMD_CMD_CAP_INFO))
            moduleCommands.push_back(logged.command);
    // The slice assumes at least four module count or info commands were logged.
    EXPECT_THAT(
        std::vector<uint32_t>(moduleCommands.begin(), moduleCommands.begin() + 4),
        ElementsAre(HMD_CMD_CAP_COUNT, HMD_CMD_CAP_COUNT, HMD_CMD_CAP_COUNT, HMD_CMD_CAP_INFO));
}

TEST_F(HeronTest, CountAnsweredPendingLeavesNoCapabilitiesRatherThanACountWithoutRecords) {
    // Accepting the count command with a pending result leaves the module node with a count of 0
    // and a null record array. No children capability is then known, and start-up ends with
    // "source not found".
    sim().acceptCommandWith(HMD_CMD_CAP_COUNT, 0, true, HMD_PENDING, 1);
    HeronCamera camera;
    ASSERT_NE(camera.moduleRef, nullptr);
    EXPECT_EQ(camera.moduleRef->capCount, 0u);
    EXPECT_EQ(camera.moduleRef->capArray, nullptr);
    EXPECT_EQ(camera.heronCount, 0u);
    EXPECT_EQ(output.debugWrites().back(), "source not found\n");
}

TEST_F(HeronTest, ModuleObjectThatCannotBeOpenedEndsStartUp) {
    const int openBefore = sim().openObjects();
    // The first open fails, and that one is the module object's open. moduleRef stays null, and
    // nothing is left open after destruction.
    sim().failCommand(HMD_CMD_OPEN, 0, false, HMD_ERR_BUSY, 1);
    {
        HeronCamera camera;
        EXPECT_EQ(camera.moduleRef, nullptr);
        EXPECT_EQ(output.debugWrites().back(), "Module object can't be opened.\n");
    }
    EXPECT_EQ(sim().openObjects(), openBefore);
}

TEST_F(HeronTest, FailedCapabilityReadClosesTheModuleAgain) {
    const int openBefore = sim().openObjects();
    // A busy failure of the module's capability count is not retried like count-changed. The
    // driver closes the module object again, leaves moduleRef null, and ends the start-up log with
    // the enumeration failure.
    sim().failCommand(HMD_CMD_CAP_COUNT, 0, true, HMD_ERR_BUSY, 1);
    {
        HeronCamera camera;
        EXPECT_EQ(camera.moduleRef, nullptr);
        EXPECT_THAT(output.debugWrites(),
                    testing::Contains("Failed in enumeration of capabilities."));
        EXPECT_EQ(output.debugWrites().back(), "get enumcapabilities failed\n");
    }
    EXPECT_EQ(sim().openObjects(), openBefore);
}

// The module reports the camera while the procedures are registered; when a later
// registration fails, start-up closes the camera it opened as well as the module object.
TEST_F(HeronTest, FailedProcedureRegistrationClosesTheCameraOpenedMeanwhile) {
    const int openBefore = sim().openObjects();
    // Only the completion of setting the UI request procedure fails, after the event that opened
    // the camera.
    sim().failCompletion(HMD_CMD_CAP_SET, kCapability_UiRequestProc, HMD_ERR_BUSY, 1);
    {
        HeronCamera camera;
        EXPECT_EQ(camera.moduleRef, nullptr);
        EXPECT_EQ(output.debugWrites().back(), "Failed in setting a call back function.");
        const std::vector<heron_sim::Command> opens = commandsOf(HMD_CMD_OPEN);
        // Two open commands are logged, and the second was sent to a module-type object. The
        // return to the baseline afterwards shows that both the camera and the module object were
        // closed.
        ASSERT_EQ(opens.size(), 2u);
        EXPECT_EQ(opens[1].objectType, HMD_OBJECT_MODULE);
    }
    EXPECT_EQ(sim().openObjects(), openBefore);
}
