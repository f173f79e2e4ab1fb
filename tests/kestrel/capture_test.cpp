/*
 * Tests KestrelCamera's two capture paths against the kestrel_sim simulator: takePicture, which
 * puts the picture into imageBuffer and imageBufferSize, and takePictureToFile, which writes into
 * the working directory and records the name in savedFileNames and fname. Each test opens a camera
 * through the fixture, sets up the simulator (event kinds, file names, qualities, failing calls,
 * timing) and runs a capture. It then checks the globals the capture leaves behind (captureOk,
 * downloadComplete, filesRemaining) and the files written. It also checks the debug output, the
 * simulator's call log and its count of live handles.
 */
#include "kestrel_fixture.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

using ::testing::ElementsAre;

namespace {

// Used only as choices for KCS_PROP_IMAGE_QUALITY; with kRawPlusJpeg selected, each shot yields
// two files, which the tests match by setting imagesPerShot to 2.
constexpr int32_t kSingleJpeg = 0x0013FF0F;  // Large JPEG Fine
constexpr int32_t kRawPlusJpeg = 0x00640013; // Large KR2 Loseless + Large JPEG Fine

// Turns raw bytes into a std::string so they compare directly with what workDir.read returns.
std::string bytesOf(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

// Each case names the event the simulator announces for the new item, the debug lines expected
// apart from timeout lines, and the expected captureOk; an event kind outside the two named ones
// gives only the handler line and no download.
TEST_F(KestrelTest, EventKindsDecideWhatIsDownloaded) {
    struct Case {
        uint32_t event;
        std::vector<std::string> lines;
        int32_t captureOk;
    };
    const Case cases[] = {
        {KCS_EVENT_ITEM_CREATED,
         {"handle object event called\n", "downloadImage called\n", "downloadImage completed\n"},
         1},
        {KCS_EVENT_ITEM_TRANSFER_REQUEST,
         {"handle object event called\n", "diritem transfer raised\n", "downloadImage called\n",
          "downloadImage completed\n"},
         1},
        {0x0209, {"handle object event called\n"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        auto camera = openCamera();
        // Keeps the case that never downloads from waiting long; the timeout line it may print is
        // filtered out below, since not every case reaches it.
        camera->downloadTimeoutMs = 100;
        kestrel_sim::setAnnounceEvent(c.event);
        const int handlesBefore = kestrel_sim::liveHandles();
        camera->takePicture();
        std::vector<std::string> lines;
        for (const std::string& line : output.debugWrites())
            if (line != "download wait timed out\n")
                lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(camera->captureOk, c.captureOk);
        // The item is released; only the delivered picture's stream may stay alive.
        EXPECT_LE(kestrel_sim::liveHandles(), handlesBefore + c.captureOk);
    }
}

TEST_F(KestrelTest, PictureIntoMemoryHoldsTheCameraFileWithProgress) {
    auto camera = openCamera();
    // An odd size, so a copy that dropped or padded the tail would fail the size and memcmp
    // checks.
    kestrel_sim::setPictureSize(3 * 1024 * 1024 + 17);
    camera->takePicture();

    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_EQ(fileto, 0);
    const std::vector<unsigned char> expected = kestrel_sim::lastPictureBytes();
    ASSERT_EQ(imageBufferSize, expected.size());
    EXPECT_EQ(0, std::memcmp(imageBuffer, expected.data(), expected.size()));
    ASSERT_FALSE(reportedProgress().empty());
    // The last progress report must be 100, so a download that stopped short of the end would show
    // up here.
    EXPECT_EQ(reportedProgress().back(), 100u);
    EXPECT_NE(output.stdoutText().find("buffer address :"), std::string::npos);
    EXPECT_TRUE(workDir.files().empty());
}

TEST_F(KestrelTest, OneFilePerShotLandsInEntryZero) {
    auto camera = openCamera();
    camera->takePictureToFile();

    ASSERT_EQ(camera->captureOk, 1);
    const std::vector<std::string> files = workDir.files();
    ASSERT_EQ(files.size(), 1u);
    // With no name conflict, the camera's name is kept, so savedFileNames[0], fname and both sides
    // of the debug mapping all equal the one file on disk.
    EXPECT_STREQ(savedFileNames[0], files[0].c_str());
    EXPECT_STREQ(fname, files[0].c_str());
    EXPECT_EQ(workDir.read(files[0]), bytesOf(kestrel_sim::lastPictureBytes()));
    EXPECT_NE(output.debugText().find("filename is [" + files[0] + "]->[" + files[0] + "]\n"),
              std::string::npos);
}

TEST_F(KestrelTest, TwoFilesPerShotLandInEntriesOneThenZero) {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kSingleJpeg, kRawPlusJpeg},
                                    kRawPlusJpeg);
    auto camera = openCamera();
    imagesPerShot = 2;
    camera->takePictureToFile();

    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_EQ(workDir.files().size(), 2u);
    // Entries are filled from the highest index down: the raw file, which arrives first, lands in
    // entry 1 and the JPEG in entry 0.
    const std::string first = savedFileNames[1];
    const std::string second = savedFileNames[0];
    EXPECT_EQ(first.substr(first.size() - 4), ".KR2");
    EXPECT_EQ(second.substr(second.size() - 4), ".JPG");
    EXPECT_EQ(downloadComplete, 1);
}

// The window shows one picture: of a two-file shot into memory, the raw file goes to a file,
// the JPEG into memory. The camera let go of both, so neither may be dropped.
TEST_F(KestrelTest, TwoFileShotIntoMemoryFilesTheFirstPicture) {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kRawPlusJpeg}, kRawPlusJpeg);
    auto camera = openCamera();
    imagesPerShot = 2;
    camera->takePicture();

    ASSERT_EQ(camera->captureOk, 1);
    // madeFiles lists what the camera produced; the raw file's size on disk must equal the size
    // the camera made.
    const std::vector<kestrel_sim::MadeFile> made = kestrel_sim::madeFiles();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(workDir.files(), std::vector<std::string>{"KST_0001.KR2"});
    EXPECT_EQ(workDir.read("KST_0001.KR2").size(), made[0].size);
    const std::vector<unsigned char> jpeg = kestrel_sim::lastPictureBytes();
    ASSERT_EQ(imageBufferSize, jpeg.size());
    EXPECT_EQ(0, std::memcmp(imageBuffer, jpeg.data(), jpeg.size()));
    // An empty buffer list shows that both files were taken off the camera, not only the one
    // shown.
    EXPECT_TRUE(kestrel_sim::bufferFileNames().empty());
}

// A camera may give a file the name of one already on the PC (its numbers start again on a
// new card): the earlier file, maybe the only copy, stays; the new one takes a free name.
TEST_F(KestrelTest, AFileOfTheSameNameIsNeverReplaced) {
    auto camera = openCamera();
    camera->takePictureToFile();
    const std::string first = workDir.read("KST_0001.JPG");
    // Each repeat of the taken name moves to the next free suffix, _2 then _3, while the first
    // file's bytes stay the same.
    for (const char* alternative : {"KST_0001_2.JPG", "KST_0001_3.JPG"}) {
        SCOPED_TRACE(alternative);
        kestrel_sim::setNextFileName("KST_0001.JPG");
        camera->takePictureToFile();
        ASSERT_EQ(camera->captureOk, 1);
        EXPECT_STREQ(savedFileNames[0], alternative);
        EXPECT_STREQ(fname, alternative);
        EXPECT_EQ(workDir.read(alternative), bytesOf(kestrel_sim::lastPictureBytes()));
    }
    EXPECT_EQ(workDir.read("KST_0001.JPG"), first);
    EXPECT_EQ(workDir.files().size(), 3u);
}

// A file that happens to have the name a download is written under meanwhile stays untouched.
TEST_F(KestrelTest, AFileNamedLikeAPartialDownloadStays) {
    auto camera = openCamera();
    // Pre-creates the temporary name, so the download must write elsewhere and still end as
    // KST_0001.JPG.
    std::ofstream(".KST_0001.JPG.part") << "kept";
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_EQ(workDir.read(".KST_0001.JPG.part"), "kept");
    EXPECT_EQ(workDir.read("KST_0001.JPG"), bytesOf(kestrel_sim::lastPictureBytes()));
}

TEST_F(KestrelTest, RefusedCommandSkipsTheWait) {
    auto camera = openCamera();
    // Only the take-picture command is refused; capture must end at once with the single debug
    // line and no wait, on both paths.
    kestrel_sim::failCallWith("KcsSendCommand", KCS_CMD_TAKE_PICTURE, KCS_ERR_COMMAND_REFUSED);
    camera->takePicture();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_THAT(output.debugWrites(), ElementsAre("can't takepicture\n"));
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_TRUE(workDir.files().empty());
}

TEST_F(KestrelTest, LengthThatCannotBeReadGivesSizeZero) {
    auto camera = openCamera();
    // When the length cannot be read, the in-memory path reports size 0 and prints the call's name
    // to stdout.
    kestrel_sim::failCall("KcsGetLength", 1, KCS_ERR_INTERNAL);
    camera->takePicture();
    EXPECT_EQ(imageBufferSize, 0u);
    EXPECT_NE(output.stdoutText().find("error occured in KcsGetLength"), std::string::npos);
}

// The rules asserted: only the last path component survives, across both separators; empty and
// dot-only names write nothing; the module extension is refused in either case; a 300-character
// name is cut to 255 on disk, and savedFileNames keeps at most kSavedFileNameLength - 1
// characters.
TEST_F(KestrelTest, CameraFileNamesAreNeverUsedAsPaths) {
    struct Case {
        std::string cameraName;
        std::string written; // empty: nothing may be written
    };
    const Case cases[] = {
        {"../escape.JPG", "escape.JPG"},
        {"/tmp/absolute.JPG", "absolute.JPG"},
        {"DCIM\\100KST\\win.JPG", "win.JPG"},
        {"sub/dir/nested.JPG", "nested.JPG"},
        {"", ""},
        {"..", ""},
        {"a/.", ""},
        {"heron.hmd", ""}, // the program would load it as the Heron module at its next start
        {"DCIM/camera.HMD", ""},
        {std::string(300, 'L'), std::string(255, 'L')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraName);
        // A fresh working directory per case, so files from earlier cases are not counted.
        TempWorkDir dir;
        auto camera = openCamera();
        camera->downloadTimeoutMs = 100;
        kestrel_sim::setNextFileName(c.cameraName);
        camera->takePictureToFile();
        if (c.written.empty()) {
            EXPECT_TRUE(dir.files().empty());
            EXPECT_EQ(camera->captureOk, 0);
            EXPECT_EQ(downloadComplete, 0);
        } else {
            EXPECT_EQ(dir.files(), std::vector<std::string>{c.written});
            EXPECT_EQ(camera->captureOk, 1);
            EXPECT_EQ(std::string(savedFileNames[0]),
                      c.written.substr(0, kSavedFileNameLength - 1));
        }
    }
}

TEST_F(KestrelTest, UnexpectedDownloadsStayInsideTheNameEntries) {
    auto camera = openCamera();
    // With no files expected, three extra items make four downloads in all; filesRemaining must
    // end at 0 and the extras must be logged as not expected.
    imagesPerShot = 0; // no quality chosen yet
    kestrel_sim::setExtraItems(3);
    camera->takePictureToFile();
    // Delivers events still queued after the capture returned, so the extra items are handled
    // before the checks.
    deliverPendingEvents();

    EXPECT_EQ(camera->captureOk, 1);
    EXPECT_EQ(filesRemaining, 0);
    EXPECT_EQ(workDir.files().size(), 4u);
    EXPECT_NE(output.debugText().find("download not expected\n"), std::string::npos);
}

TEST_F(KestrelTest, FailedDownloadLeavesNoFileAndEndsTheWait) {
    auto camera = openCamera();
    kestrel_sim::failCall("KcsDownload", 1, KCS_ERR_TRANSFER);
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_TRUE(workDir.files().empty());
    // A failed download ends the wait at once rather than by the time limit, and no file stays
    // behind.
    EXPECT_EQ(output.debugText().find("download wait timed out\n"), std::string::npos);
    EXPECT_EQ(filesRemaining, 0);
}

// Both captures point the camera at the PC and give it the PC's capacity before the command,
// also right after a movie, which left the save target on the card.
TEST_F(KestrelTest, CapturesSetSaveTargetAndCapacityBeforeTheCommand) {
    using Capture = void (KestrelCamera::*)();
    // Runs both captures through a member pointer; the movie recorded first leaves the save target
    // on the card.
    for (const Capture capture : {&KestrelCamera::takePicture, &KestrelCamera::takePictureToFile}) {
        auto camera = openCamera();
        camera->startMovie();
        camera->stopMovie();
        // Waits for the movie's own transfer to finish, so its calls fall before the log is
        // cleared.
        while (!downloadComplete && platform::waitMessage()) {
        }
        kestrel_sim::clearCallLog();
        ((*camera).*capture)();
        EXPECT_EQ(camera->captureOk, 1);
        int saveTo = -1;
        int capacity = -1;
        int command = -1;
        const std::vector<kestrel_sim::Call> log = kestrel_sim::callLog();
        // Records the index of the save-to-host property set, of the capacity set with the exact
        // arguments shown, and of the first command sent; the checks then require them in that
        // order.
        for (int i = 0; i < static_cast<int>(log.size()); ++i) {
            const kestrel_sim::Call& call = log[i];
            if (call.function == "KcsSetPropertyData" && call.args.size() == 5 &&
                call.args[1] == KCS_PROP_SAVE_TO && call.args[4] == KCS_SAVE_TO_HOST)
                saveTo = i;
            if (call.function == "KcsSetCapacity" && call.args.size() == 4 &&
                call.args[1] == 0x7FFFFFFF && call.args[2] == 0x1000 && call.args[3] == 1)
                capacity = i;
            if (call.function == "KcsSendCommand" && command < 0)
                command = i;
        }
        EXPECT_GE(saveTo, 0);
        EXPECT_GT(capacity, saveTo);
        EXPECT_GT(command, capacity);
    }
}

// The time limit counts from the start of each capture, not from the camera's last event.
TEST_F(KestrelTest, CaptureAfterALongIdleTimeWaitsItsFullTime) {
    auto camera = openCamera();
    camera->takePicture();
    ASSERT_EQ(camera->captureOk, 1);
    camera->downloadTimeoutMs = 400; // the wait also wakes every 100 ms to test the limit
    std::this_thread::sleep_for(std::chrono::milliseconds(450)); // idle, longer than the limit
    kestrel_sim::setTimeFactor(0.5); // the file comes 150 ms after the command
    // The idle 450 ms already exceeds the 400 ms limit, so this capture succeeds only if its limit
    // starts at this call; the file arrives at 150 ms.
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 1);
    EXPECT_EQ(output.debugText().find("download wait timed out\n"), std::string::npos);
}

TEST_F(KestrelTest, FailedCompletionStillCounts) {
    auto camera = openCamera();
    // A failing completion call is only logged as "download not complete"; the capture still
    // counts as a success.
    kestrel_sim::failCall("KcsDownloadComplete", 1, KCS_ERR_INTERNAL);
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 1);
    EXPECT_NE(output.debugText().find("download not complete\n"), std::string::npos);
}

TEST_F(KestrelTest, PreviousPictureIsReleasedWhenTheNextCaptureStarts) {
    auto camera = openCamera();
    camera->takePicture();
    const int handles = kestrel_sim::liveHandles();
    // Twenty more captures must leave the live-handle count where it stood after the first, so
    // each capture releases the one before.
    for (int i = 0; i < 20; ++i)
        camera->takePicture();
    EXPECT_EQ(kestrel_sim::liveHandles(), handles);
}

TEST_F(KestrelTest, QuitDuringTheWaitEndsItWithoutSuccess) {
    auto camera = openCamera();
    kestrel_sim::failCall("KcsDownload", 0, KCS_ERR_TRANSFER);
    // The quit request is posted to run during the wait, and the capture must return with
    // captureOk 0 instead of waiting on.
    platform::postMessage([] { platform::requestQuit(); });
    camera->takePicture();
    EXPECT_EQ(camera->captureOk, 0);
}
