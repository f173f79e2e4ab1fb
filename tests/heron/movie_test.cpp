// Heron movies: recording, the copy of the movie through the fixed buffer into a numbered file,
// Ctrl+C, and the movie kept on the camera unless its copy is complete.
#include "heron_fixture.h"
#include "platform/interrupt_flag.h"
#include "platform/sleep.h"

#include <csignal>
#include <filesystem>
#include <fstream>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

// Counts simulator items whose kind bits include HMD_DATA_KIND_MOVIE.
int movieItemsOnCamera(heron_sim::Control& sim) {
    int movies = 0;
    for (const heron_sim::Item& item : sim.items())
        if (item.kinds & HMD_DATA_KIND_MOVIE)
            ++movies;
    return movies;
}

// Counts SIGINTs reaching the test's own handler; raising one after a copy shows the program's
// handler has been put back.
std::atomic<int> interruptsSeenByTheTest{0};

void countInterrupt(int) {
    ++interruptsSeenByTheTest;
}

} // namespace

TEST_F(HeronTest, MovieIsCopiedInChunksAndThenDeletedOnTheCamera) {
    // An existing MovieData001.mov makes the new movie take number 002 and must be left as it was.
    std::ofstream("MovieData001.mov") << "kept";
    sim().setMovieSize(12 * kMiB);
    auto camera = openCamera();
    camera->startMovie();
    EXPECT_EQ(sim().capabilityValue(kCapability_MovieRecord), 1);
    EXPECT_THAT(output.debugWrites(), Contains("Recoding movie started\n"));
    camera->stopMovie();
    EXPECT_EQ(transfered, 1);
    EXPECT_EQ(transferFailed, 0);
    EXPECT_STREQ(savedFileNames[0], "MovieData002.mov");
    EXPECT_EQ(std::filesystem::file_size("MovieData002.mov"), 12 * kMiB);
    EXPECT_EQ(workDir.read("MovieData002.mov").substr(0, 4), "RIFF");
    // The 12 MiB movie takes three reads through the fixed buffer.
    EXPECT_EQ(sim().movieReads(), 3);
    EXPECT_EQ(movieItemsOnCamera(sim()), 0);
    EXPECT_THAT(output.debugWrites(), Contains("MovieData002.mov was saved.\n"));
    EXPECT_EQ(workDir.read("MovieData001.mov"), "kept");
}

TEST_F(HeronTest, StopSwitchesLiveViewOffOnlyWhenTheWindowDoesNotShowIt) {
    // With liveViewRunning 0 the window does not show live view, so stop switches it off; with 1
    // it stays on, and the capability ends equal to the flag.
    for (int32_t running : {0, 1}) {
        SCOPED_TRACE(running);
        sim().reset();
        auto camera = openCamera();
        liveViewRunning = running;
        camera->startMovie();
        output.clear();
        camera->stopMovie();
        EXPECT_EQ(transfered, 1);
        const bool switchedOff = output.debugText().find("LiveViewOff!\n") != std::string::npos;
        EXPECT_EQ(switchedOff, running == 0);
        EXPECT_EQ(sim().capabilityValue(kCapability_LiveView), running);
    }
}

TEST_F(HeronTest, CtrlCKeepsThePartialFileAndTheMovieOnTheCamera) {
    // The test's SIGINT handler is installed for the whole test, so the checks can tell whether
    // the program's own handler was active during the copy.
    const platform::SignalGuard testHandler(SIGINT, countInterrupt);
    sim().setMovieSize(12 * kMiB);
    // A delay of one poll makes the first chunk wait, so the driver sleeps while the cancel prompt
    // is its last output.
    sim().setCompletionDelayPolls(1);
    auto camera = openCamera();
    camera->startMovie();
    // Ctrl+C while the first chunk is being read.
    bool pressed = false;
    platform::setSleepHook([this, &pressed](int) {
        const std::string& last = output.debugWrites().back();
        if (!pressed && last == "Please press the Ctrl+C to cancel.\n") {
            pressed = true;
            std::raise(SIGINT);
        }
    });
    camera->stopMovie();
    // Cleared so later sleeps do not run the hook.
    platform::setSleepHook({});
    EXPECT_EQ(transfered, 1);
    EXPECT_STREQ(savedFileNames[0], "MovieData001.mov");
    EXPECT_THAT(files(), ElementsAre("MovieData001.mov"));
    EXPECT_LT(std::filesystem::file_size("MovieData001.mov"), 12 * kMiB);
    EXPECT_TRUE(sim().movieReadAbandoned());
    EXPECT_THAT(output.debugWrites(), Contains("Get Video image was canceled.\n"));
    EXPECT_EQ(movieItemsOnCamera(sim()), 1);
    // The driver's handler took the SIGINT and its cancel flag was cleared afterwards; the test's
    // handler saw nothing until the raise below.
    EXPECT_EQ(movieCancelled.load(), 0);
    EXPECT_EQ(interruptsSeenByTheTest, 0);
    std::raise(SIGINT);
    EXPECT_EQ(interruptsSeenByTheTest, 1);
}

TEST_F(HeronTest, FailedCopiesLeaveNoFileAndKeepTheMovie) {
    const platform::SignalGuard testHandler(SIGINT, countInterrupt);
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // With a 7 MiB movie each failing read below ends the copy: no file, the movie kept on the
    // camera, the cancel flag clear and SIGINT back with the test's handler.
    const Case cases[] = {
        {"read above the buffer", [] { sim().setMovieReadLength(6 * kMiB); }},
        // 4 MiB fit the buffer, but after the first read only 3 MiB of the movie are left.
        {"read past the movie's end", [] { sim().setMovieReadLength(4 * kMiB); }},
        {"read of nothing", [] { sim().setMovieReadLength(0); }},
        {"read refused", [] { sim().failCommand(HMD_CMD_CAP_GET_ARRAY, kCapability_MovieData, false, HMD_ERR_BUSY, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case, since each arrangement changes the simulator's read length or failure
        // queue.
        sim().reset();
        sim().setMovieSize(7 * kMiB);
        auto camera = openCamera();
        camera->startMovie();
        // Arranged after startMovie so recording itself is untouched and only the copy's reads
        // fail.
        c.arrange();
        output.clear();
        camera->stopMovie();
        EXPECT_EQ(transferFailed, 1);
        EXPECT_EQ(transfered, 0);
        EXPECT_TRUE(files().empty());
        EXPECT_EQ(movieItemsOnCamera(sim()), 1);
        EXPECT_THAT(output.debugWrites(), Contains("get video image failed"));
        EXPECT_EQ(movieCancelled.load(), 0);
        const int before = interruptsSeenByTheTest;
        std::raise(SIGINT);
        EXPECT_EQ(interruptsSeenByTheTest, before + 1);
    }
}

TEST_F(HeronTest, MovieOfSizeZeroIsATransferError) {
    auto camera = openCamera();
    camera->startMovie();
    // The recording makes no item; the empty movie item added by hand is the one stop finds.
    sim().setMovieCreatesNoItem(true);
    sim().addItem(HMD_DATA_KIND_MOVIE, 0, false, {});
    camera->stopMovie();
    EXPECT_EQ(transferFailed, 1);
    EXPECT_TRUE(files().empty());
    EXPECT_THAT(output.debugWrites(), Contains("get video image failed"));
}

TEST_F(HeronTest, StopWithoutAMovieEndsWithATransferError) {
    auto camera = openCamera();
    transfered = 1; // left from an earlier capture
    camera->startMovie();
    sim().setMovieCreatesNoItem(true);
    camera->stopMovie();
    // Stop clears transfered even when it finds no item.
    EXPECT_EQ(transfered, 0);
    EXPECT_EQ(transferFailed, 1);
    EXPECT_THAT(output.debugWrites(), Contains("There is no item.\n"));
}

TEST_F(HeronTest, ReadOnlyRecordingSwitchStillCopiesTheMovie) {
    auto camera = openCamera();
    camera->startMovie();
    // The recording switch becomes get-only after recording starts, so stop cannot switch it off;
    // it reports that, yet still copies the 1000-byte movie of bytes valued 7.
    sim().setCapabilityShape(HMD_OBJECT_SOURCE, kCapability_MovieRecord, HMD_CAP_TYPE_UNSIGNED,
                             HMD_OP_GET);
    sim().addCapabilityAndAnnounce(HMD_OBJECT_SOURCE, 0x9999);
    sim().setMovieCreatesNoItem(true);
    sim().addItem(HMD_DATA_KIND_MOVIE, 0, false, std::vector<unsigned char>(1000, 7));
    camera->stopMovie();
    EXPECT_THAT(output.debugWrites(), Contains("something bad happened\n"));
    EXPECT_EQ(transfered, 1);
    EXPECT_EQ(workDir.read("MovieData001.mov"), std::string(1000, 7));
}
