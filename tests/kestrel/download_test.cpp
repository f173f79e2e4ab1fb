// Downloads that fail keep the camera's copy; files that arrive when no capture waits for them
// are written but credited to none; a long shoot leaves nothing behind in the camera.
#include "kestrel_fixture.h"
#include "naming/file_namer.h"
#include "naming/session_file.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr int32_t kSmallJpeg = 0x0212FF0F;

// Dispatches messages until the condition holds or ten seconds have passed.
bool dispatchUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    platform::PeriodicWake wake(10);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        platform::waitMessage();
    return condition();
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

enum class Failure { Download, HalfDone };

// Records a movie and waits until its transfer has ended one way or the other.
void recordMovie(KestrelCamera& camera) {
    camera.startMovie();
    camera.stopMovie();
    dispatchUntil([] { return downloadFailed != 0 || downloadComplete != 0; });
}

} // namespace

// A download that fails, at once or half-way, leaves the item on the camera (card for a
// movie, buffer for a picture), no file at all, a debug line and a failed transfer.
TEST_F(KestrelTest, FailedTransferKeepsTheCamerasCopy) {
    struct Case {
        const char* name;
        bool movie;
        Failure failure;
    };
    const Case cases[] = {
        {"picture, download fails", false, Failure::Download},
        {"picture, download stops half-way", false, Failure::HalfDone},
        {"movie, download fails", true, Failure::Download},
        {"movie, download stops half-way", true, Failure::HalfDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkDir dir;
        kestrel_sim::reset();
        auto camera = openCamera();
        const std::string name = c.movie ? "KST_0001.AVI" : "KST_0001.JPG";
        if (c.failure == Failure::Download)
            kestrel_sim::failCall("KcsDownload", 1, KCS_ERR_TRANSFER);
        else
            kestrel_sim::failDownloadAfter(5000, KCS_ERR_TRANSFER);
        if (c.movie) {
            camera->startMovie();
            camera->stopMovie();
            ASSERT_TRUE(dispatchUntil([] { return downloadFailed != 0; }));
        } else {
            camera->takePictureToFile();
            EXPECT_EQ(camera->captureOk, 0);
        }
        EXPECT_EQ(downloadFailed, 1);
        EXPECT_EQ(downloadComplete, 0);
        EXPECT_TRUE(dir.files().empty());
        EXPECT_TRUE(contains(
            c.movie ? kestrel_sim::cardFileNames() : kestrel_sim::bufferFileNames(), name));
        EXPECT_EQ(kestrel_sim::callCount("KcsDeleteDirectoryItem"), 0);
        EXPECT_EQ(kestrel_sim::callCount("KcsDownloadComplete"), 0);
        EXPECT_NE(output.debugText().find("download failed, [" + name + "] kept on the camera\n"),
                  std::string::npos);
        EXPECT_EQ(output.debugText().find("download wait timed out\n"), std::string::npos);
    }
}

// A file or folder of the camera's name is on the PC already: the picture or movie takes the
// next free name and leaves the camera as usual.
TEST_F(KestrelTest, NameTakenByAFolderGivesTheNextFreeName) {
    for (const bool movie : {false, true}) {
        SCOPED_TRACE(movie ? "movie" : "picture");
        TempWorkDir dir;
        kestrel_sim::reset();
        auto camera = openCamera();
        std::filesystem::create_directory(movie ? "KST_0001.AVI" : "KST_0001.JPG");
        const std::string written = movie ? "KST_0001_2.AVI" : "KST_0001_2.JPG";
        if (movie) {
            recordMovie(*camera);
        } else {
            camera->takePictureToFile();
            EXPECT_EQ(camera->captureOk, 1);
        }
        EXPECT_EQ(downloadComplete, 1);
        EXPECT_EQ(dir.files(), std::vector<std::string>{written});
        EXPECT_STREQ(savedFileNames[0], written.c_str());
        EXPECT_TRUE(kestrel_sim::cardFileNames().empty());
        EXPECT_TRUE(kestrel_sim::bufferFileNames().empty());
    }
}

// A partial file that cannot take its name, or whose download failed, is gone afterwards.
TEST_F(KestrelTest, PartialFileThatIsNotCompletedLeavesNothing) {
    naming::FileNamer namer;
    {
        naming::SessionFile failed(namer, {}, naming::FileName::suffixed("KST_0001.JPG"));
        ASSERT_TRUE(failed.created());
        failed.write("half", 4);
        failed.abandon();
    }
    naming::SessionFile gone(namer, {}, naming::FileName::suffixed("KST_0002.JPG"));
    ASSERT_TRUE(gone.created());
    std::filesystem::remove(gone.partialPath());
    EXPECT_FALSE(gone.keep());
    EXPECT_TRUE(workDir.files().empty());
    EXPECT_TRUE(std::filesystem::is_empty(workDir.path()));
}

// The capture gives up before the camera announces its file; the late file lands in the
// working directory, credited to no capture, and the next capture gets its own file.
TEST_F(KestrelTest, LateFileAfterATimedOutCaptureIsCreditedToNone) {
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "to file" : "into memory");
        TempWorkDir dir;
        kestrel_sim::reset();
        auto camera = openCamera();
        camera->downloadTimeoutMs = 20;
        kestrel_sim::setTimeFactor(2); // the file comes 600 ms after the command
        savedFileNames[0][0] = '\0';
        toFile ? camera->takePictureToFile() : camera->takePicture();
        ASSERT_EQ(camera->captureOk, 0);
        EXPECT_NE(output.debugText().find("download wait timed out\n"), std::string::npos);

        ASSERT_TRUE(dispatchUntil([&] { return !dir.files().empty(); }));
        EXPECT_EQ(dir.files(), std::vector<std::string>{"KST_0001.JPG"});
        EXPECT_NE(output.debugText().find("download not expected\n"), std::string::npos);
        EXPECT_STREQ(savedFileNames[0], "");
        EXPECT_EQ(downloadComplete, 0);
        EXPECT_EQ(imageBuffer, nullptr);
        EXPECT_EQ(imageBufferSize, 0u);

        kestrel_sim::setTimeFactor(0);
        toFile ? camera->takePictureToFile() : camera->takePicture();
        ASSERT_EQ(camera->captureOk, 1);
        if (toFile) {
            EXPECT_STREQ(savedFileNames[0], "KST_0002.JPG");
        } else {
            const std::vector<unsigned char> own = kestrel_sim::lastPictureBytes();
            ASSERT_EQ(imageBufferSize, own.size());
            EXPECT_TRUE(std::equal(own.begin(), own.end(), imageBuffer));
        }
    }
}

// Every picture leaves the camera once it is on the PC, and no handle stays behind: what the
// camera and the SDK hold does not grow with the number of shots.
TEST_F(KestrelTest, LongShootLeavesNothingBehind) {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kSmallJpeg}, kSmallJpeg);
    auto camera = openCamera();
    int handlesEarly = 0;
    for (int shot = 1; shot <= 40; ++shot) {
        shot % 2 == 0 ? camera->takePicture() : camera->takePictureToFile();
        ASSERT_EQ(camera->captureOk, 1) << shot;
        EXPECT_EQ(kestrel_sim::heldBytes(), 0u) << shot;
        if (shot == 4)
            handlesEarly = kestrel_sim::liveHandles();
    }
    EXPECT_EQ(kestrel_sim::liveHandles(), handlesEarly);
    EXPECT_TRUE(kestrel_sim::cardFileNames().empty());
    EXPECT_TRUE(kestrel_sim::bufferFileNames().empty());
}
