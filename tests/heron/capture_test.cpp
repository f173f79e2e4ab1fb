// Heron captures: the shutter, the picture fetched from the shot's own items, delivered through
// the data procedure into memory or into numbered files.
#include "heron/data_delivery.h"
#include "heron_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Files are read back as strings, so expected bytes are converted the same way for comparison.
std::string bytesOf(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The marker content lets a test check that an existing file is neither reused nor overwritten.
void touch(const std::string& name) {
    std::ofstream(name) << "kept";
}

} // namespace

// One file capture yields Image001.jpg, records its name in the first slot, counts one transfer
// and ends progress at 100.
TEST_F(HeronTest, PictureToFileIsTheCameraFile) {
    auto camera = openCamera();
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_THAT(files(), ElementsAre("Image001.jpg"));
    EXPECT_STREQ(savedFileNames[0], "Image001.jpg");
    EXPECT_EQ(workDir.read("Image001.jpg"), bytesOf(sim().lastPictureBytes()));
    EXPECT_EQ(transfered, 1);
    ASSERT_FALSE(reportedProgress().empty());
    EXPECT_EQ(reportedProgress().back(), 100u);
    EXPECT_THAT(output.debugWrites(), Contains("entering waiting download loop\n"));
    EXPECT_THAT(output.stdoutText(), HasSubstr("UlItemID : "));
    EXPECT_THAT(output.stdoutText(), HasSubstr("ulDataType: 0001\n"));
    // The second capture takes the next number instead of overwriting, and the first slot then
    // holds the newest name.
    camera->takePictureToFile();
    EXPECT_THAT(files(), ElementsAre("Image001.jpg", "Image002.jpg"));
    EXPECT_STREQ(savedFileNames[0], "Image002.jpg");
}

// A capture into memory fills the image buffer with exactly the picture's bytes and writes no
// file.
TEST_F(HeronTest, PictureIntoMemory) {
    auto camera = openCamera();
    camera->takePicture();
    ASSERT_EQ(camera->captureOk, 1);
    const std::vector<unsigned char> expected = sim().lastPictureBytes();
    ASSERT_EQ(imageBufferSize, expected.size());
    EXPECT_EQ(0, std::memcmp(imageBuffer, expected.data(), expected.size()));
    EXPECT_TRUE(files().empty());
    EXPECT_THAT(output.stdoutText(), HasSubstr("will not touch pfdeliver\n"));
    // Repeated captures into memory keep succeeding.
    for (int i = 0; i < 5; ++i)
        camera->takePicture();
    EXPECT_EQ(camera->captureOk, 1);
}

TEST_F(HeronTest, TwoFileShots) {
    auto camera = openCamera();
    // In the two-file quality, both pictures of one shot share the number 001 and differ only in
    // their extension, with the raw file first.
    chooseTwoFileQuality(*camera);
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_EQ(files().size(), 2u);
    const std::string first = savedFileNames[0];
    const std::string second = savedFileNames[1];
    EXPECT_EQ(first, "Image001.hrw");
    EXPECT_EQ(second, "Image001.jpg");
    // A capture into memory after that keeps the JPEG in the buffer.
    camera->takePicture();
    ASSERT_EQ(camera->captureOk, 1);
    const std::vector<unsigned char> jpeg = sim().lastPictureBytes();
    ASSERT_EQ(imageBufferSize, jpeg.size());
    EXPECT_EQ(0, std::memcmp(imageBuffer, jpeg.data(), jpeg.size()));
}

// The window shows one picture: of a two-file shot into memory, the raw file goes to a file,
// the JPEG into memory. The camera let go of both, so neither may be dropped.
TEST_F(HeronTest, TwoFileShotIntoMemoryFilesTheFirstPicture) {
    auto camera = openCamera();
    chooseTwoFileQuality(*camera);
    camera->takePicture();
    ASSERT_EQ(camera->captureOk, 1);
    const std::vector<heron_sim::MadeFile> made = sim().madeFiles();
    ASSERT_EQ(made.size(), 2u);
    // Only the raw picture is written as a file. Its size matches what the camera made, and it
    // begins with the raw marker.
    EXPECT_THAT(files(), ElementsAre("Image001.hrw"));
    const std::string raw = workDir.read("Image001.hrw");
    EXPECT_EQ(raw.size(), made[0].size);
    EXPECT_EQ(raw.substr(0, 4), "HRAW");
    const std::vector<unsigned char> jpeg = sim().lastPictureBytes();
    ASSERT_EQ(imageBufferSize, jpeg.size());
    EXPECT_EQ(0, std::memcmp(imageBuffer, jpeg.data(), jpeg.size()));
    // No item is left on the camera, so both pictures were released after delivery.
    EXPECT_TRUE(sim().items().empty());
}

// The camera will not keep the shot in its memory: both pictures stay on its card after their
// transfer, and each is fetched once, the raw file and the JPEG.
TEST_F(HeronTest, TwoFileShotKeptOnTheCardFetchesEachPictureOnce) {
    // Setting the save target fails as busy, so the shot's pictures stay on the card.
    sim().failCommand(HMD_CMD_CAP_SET, kCapability_SaveTarget, false, HMD_ERR_BUSY, 0);
    auto camera = openCamera();
    chooseTwoFileQuality(*camera);
    // The log is cleared after opening, so only the capture's starts are counted. Two transfer
    // starts mean one per picture, with no repeat.
    sim().clearCommandLog();
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    const std::vector<heron_sim::MadeFile> made = sim().madeFiles();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(sim().holdsItem(made[0].id));
    EXPECT_TRUE(sim().holdsItem(made[1].id));
    int transfers = 0;
    for (const heron_sim::Command& start : commandsOf(HMD_CMD_CAP_START))
        transfers += start.param == kCapability_Transfer ? 1 : 0;
    EXPECT_EQ(transfers, 2);
    EXPECT_THAT(files(), ElementsAre("Image001.hrw", "Image001.jpg"));
    EXPECT_EQ(workDir.read("Image001.hrw").substr(0, 4), "HRAW");
    EXPECT_EQ(workDir.read("Image001.jpg"), bytesOf(sim().lastPictureBytes()));
}

// Numbers 001 and 002 are already taken by other files, so the capture uses 003 and leaves the
// existing file's content as it was.
TEST_F(HeronTest, FirstFreeNumberIsTaken) {
    touch("Image001.jpg");
    touch("Image002.jpg");
    auto camera = openCamera();
    camera->takePictureToFile();
    EXPECT_STREQ(savedFileNames[0], "Image003.jpg");
    EXPECT_EQ(workDir.read("Image001.jpg"), "kept");
}

// The file name's prefix follows the data's kind flags and its extension follows the file type: a
// thumbnail flag gives Thumb, an image flag gives Image and otherwise Unknown. Shapes whose first
// field is true are written as .raw, but their name is not recorded, so the first slot stays
// empty.
TEST_F(HeronTest, NamesFromTheKindAndTypeOfTheData) {
    struct Case {
        heron_sim::DeliveryShape shape;
        std::string file;
        bool recorded;
    };
    const Case cases[] = {
        {{false, 0, {}, 0, HMD_INFO_FILE_DATA | HMD_INFO_THUMBNAIL, HMD_FILE_JPEG},
         "Thumb001.jpg",
         true},
        {{false, 0, {}, 0, HMD_INFO_FILE_DATA, 3}, "Unknown001.dat", true},
        {{false, 0, {}, 0, HMD_INFO_FILE_DATA | HMD_INFO_IMAGE, HMD_FILE_TIFF},
         "Image001.tif",
         true},
        {{false, 0, {}, 0, HMD_INFO_FILE_DATA | HMD_INFO_IMAGE, HMD_FILE_DDF},
         "Image001.ddf",
         true},
        {{true, 0, {}, 0, HMD_INFO_IMAGE, 0}, "Image001.raw", false},
        {{true, 0, {}, 0, 0x02, 0}, "Unknown001.raw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets its own directory, so numbering restarts at 001. The module is linked
        // into that directory under the name heron.hmd.
        TempWorkDir dir;
        std::filesystem::create_symlink(HERON_MODULE_PATH, dir.path() + "/heron.hmd");
        sim().reset();
        sim().setDeliveryShape(c.shape);
        // The slot is cleared, so a case that records nothing shows an empty name rather than the
        // previous case's.
        savedFileNames[0][0] = '\0';
        auto camera = openCamera();
        camera->takePictureToFile();
        EXPECT_EQ(camera->captureOk, 1);
        EXPECT_TRUE(std::filesystem::exists(dir.path() + "/" + c.file));
        EXPECT_EQ(std::string(savedFileNames[0]), c.recorded ? c.file : "");
    }
}

TEST_F(HeronTest, ImageRowsIntoMemoryGiveRowsTimesBytesPerRow) {
    // With rows of 1000 bytes, the buffer size must be a nonzero multiple of 1000.
    sim().setDeliveryShape({true, 1000, {}, 0, HMD_INFO_IMAGE, 0});
    auto camera = openCamera();
    camera->takePicture();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_EQ(imageBufferSize % 1000, 0u);
    EXPECT_GT(imageBufferSize, 0u);
}

TEST_F(HeronTest, PiecesOfAnySizeMakeThePicture) {
    // Pieces of 1, 4096 and 777 bytes must join into the exact picture. Progress is reported more
    // than three times and never goes down.
    sim().setDeliveryShape({false, 0, {1, 4096, 777}, 0, 0, 0});
    auto camera = openCamera();
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_EQ(workDir.read("Image001.jpg"), bytesOf(sim().lastPictureBytes()));
    EXPECT_GT(reportedProgress().size(), 3u);
    EXPECT_TRUE(std::is_sorted(reportedProgress().begin(), reportedProgress().end()));
}

TEST_F(HeronTest, PieceReachingPastTheTotalIsRefused) {
    // A 10000-byte piece against a total of 100 is answered with an invalid-parameter error. The
    // capture fails and leaves no file.
    sim().setDeliveryShape({false, 0, {10000}, 100, 0, 0});
    auto camera = openCamera();
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_TRUE(files().empty());
    EXPECT_THAT(sim().dataProcAnswers(), Contains(HMD_ERR_INVALID_PARAMETER));
}

TEST_F(HeronTest, FileThatCannotBeCreatedRecordsNothing) {
    auto camera = openCamera();
    const std::string gone = workDir.path() + "/gone";
    std::filesystem::create_directory(gone);
    // The working directory is removed while it is still current, so creating the file fails. The
    // capture records no name and counts no transfer.
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    std::filesystem::remove(gone);
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_THAT(sim().dataProcAnswers(), Contains(HMD_ERR_FILE_CREATE));
    EXPECT_STREQ(savedFileNames[0], "");
    EXPECT_EQ(transfered, 0);
    // The working directory is restored, so later reads and cleanup use the test's directory.
    ASSERT_EQ(::chdir(workDir.path().c_str()), 0);
}

TEST_F(HeronTest, ItemWithoutAnImageIsACaptureError) {
    // An item whose only kind is a thumbnail gives no picture, so the capture fails without
    // writing a file.
    sim().setNextItemKinds(HMD_DATA_KIND_THUMBNAIL);
    auto camera = openCamera();
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_TRUE(files().empty());
    EXPECT_THAT(output.debugWrites(), Contains("picture not delivered\n"));
}

TEST_F(HeronTest, CaptureFailures) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* line;
    };
    const Case cases[] = {
        {"shutter refused",
         [] {
             sim().failCommand(HMD_CMD_CAP_START, kCapability_Capture, false, HMD_START_REFUSED, 1);
         },
         "cature error\n"},
        {"transfer refused",
         [] {
             sim().failCommand(HMD_CMD_CAP_START, kCapability_Transfer, false, HMD_START_REFUSED,
                               1);
         },
         "Command _CapStart failed\n"},
        {"no picture reported", [] { sim().setShotsCreateNoItem(true); },
         "no new item from the camera\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The simulator is reset for each case, so one case's arranged failure does not carry into
        // the next. Each case checks for its own debug line.
        sim().reset();
        c.arrange();
        auto camera = openCamera();
        camera->takePictureToFile();
        EXPECT_EQ(camera->captureOk, 0);
        EXPECT_THAT(output.debugWrites(), Contains(c.line));
        EXPECT_TRUE(files().empty());
    }
}

TEST_F(HeronTest, SaveTargetThatCannotBeSetStillFiresTheShutter) {
    // A failed save-target set is only logged. The shutter still fires and the capture succeeds.
    sim().failCommand(HMD_CMD_CAP_SET, kCapability_SaveTarget, false, HMD_ERR_BUSY, 1);
    auto camera = openCamera();
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 1);
    EXPECT_THAT(output.debugWrites(), Contains("set save to sdram failed\n"));
}

TEST_F(HeronTest, OlderItemOnTheCameraIsNotTakenForTheNewPicture) {
    auto camera = openCamera();
    const std::vector<unsigned char> old = {0xFF, 0xD8, 0xFF, 0xD9};
    // An image item already on the camera before the shot must not be delivered. The buffer has to
    // match the new picture's bytes instead.
    sim().addItem(HMD_DATA_KIND_IMAGE, HMD_FILE_JPEG, false, old);
    camera->takePicture();
    ASSERT_EQ(camera->captureOk, 1);
    const std::vector<unsigned char> expected = sim().lastPictureBytes();
    ASSERT_EQ(imageBufferSize, expected.size());
    EXPECT_EQ(0, std::memcmp(imageBuffer, expected.data(), expected.size()));
}

TEST_F(HeronTest, ShotBeforeTheQualityIsChosenStillFetchesItsPicture) {
    // A count of 0 images per shot still fetches the shot's single picture.
    imagesPerShot = 0;
    auto camera = openCamera();
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 1);
    EXPECT_THAT(files(), ElementsAre("Image001.jpg"));
}

// A two-camera capture whose picture does not arrive reports the failure, also after an
// earlier capture succeeded.
TEST_F(HeronTest, TriggerThenDownloadThatFailsLeavesCaptureOkZero) {
    auto camera = openCamera();
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    // A failed download after an earlier success sets captureOk back to 0 and leaves the picture
    // on the camera.
    sim().failCommand(HMD_CMD_CAP_START, kCapability_Transfer, false, HMD_ERR_BUSY, 1);
    camera->triggerCapture();
    camera->downloadCaptured();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_EQ(sim().items().size(), 1u) << "the picture stays on the camera";
}

TEST_F(HeronTest, TriggerThenDownloadForTwoCameras) {
    auto camera = openCamera();
    // With fileto set, the trigger-then-download pair writes numbered files, advancing from 001 to
    // 002.
    fileto = 1;
    camera->triggerCapture();
    camera->downloadCaptured();
    EXPECT_EQ(camera->captureOk, 1);
    EXPECT_STREQ(savedFileNames[0], "Image001.jpg");
    camera->triggerCapture();
    camera->downloadCaptured();
    EXPECT_STREQ(savedFileNames[0], "Image002.jpg");
}

// The camera shoots two files while the capture expects one (its quality could not be read
// afresh): the second picture left on the camera fails the capture, alone or in "Both".
TEST_F(HeronTest, PictureOfTheShotLeftOnTheCameraFailsTheCapture) {
    auto camera = openCamera();
    chooseTwoFileQuality(*camera);
    // When one picture is expected for a two-file shot, only the raw file is written and the JPEG
    // stays on the camera. The same happens through trigger-then-download, which leaves a second
    // item behind.
    imagesPerShot = 1;
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_THAT(output.debugWrites(), Contains("picture of the shot left on the camera\n"));
    EXPECT_THAT(files(), ElementsAre("Image001.hrw"));
    EXPECT_EQ(sim().items().size(), 1u);
    camera->triggerCapture();
    camera->downloadCaptured();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_THAT(files(), ElementsAre("Image001.hrw", "Image002.hrw"));
    EXPECT_EQ(sim().items().size(), 2u);
}
