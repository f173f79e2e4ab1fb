// Kestrel files into a session: the folder and the template, the raw file and the JPEG of a
// shot on one number that goes on after a restart, and the camera's copy kept when asked or
// when the folder cannot take the file.
#include "kestrel_fixture.h"
#include "naming/file_namer.h"
#include "unwritable_folder.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRawPlusJpeg = 0x00640013; // Large KR2 Loseless + Large JPEG Fine

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The files in the folder and its subfolders, as relative paths, sorted.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class KestrelSessionTest : public KestrelTest {
  protected:
    void SetUp() override {
        KestrelTest::SetUp();
        fs::create_directory(folder);
    }

    // A camera writing into the session folder "shoot" with the template.
    std::unique_ptr<KestrelCamera> openInSession(const std::string& nameTemplate,
                                                 bool keepOnCamera = false) {
        naming::Session session;
        session.folder = folder;
        std::string error;
        session.nameTemplate = naming::FileNameTemplate::parse(nameTemplate, error);
        session.keepOnCamera = keepOnCamera;
        namer.setSession(session);
        auto camera = openCamera();
        camera->useFileNamer(namer);
        return camera;
    }

    void recordMovie(KestrelCamera& camera) {
        camera.startMovie();
        camera.stopMovie();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        platform::PeriodicWake wake(10);
        while (downloadComplete == 0 && downloadFailed == 0 &&
               std::chrono::steady_clock::now() < deadline)
            platform::waitMessage();
        ASSERT_EQ(downloadComplete, 1) << "the movie did not arrive";
    }

    const fs::path folder = fs::path(workDir.path()) / "shoot";
    naming::FileNamer namer;
};

TEST_F(KestrelSessionTest, RawAndJpegShareTheNumberThatGoesOnAfterARestart) {
    kestrel_sim::setPropertyChoices(KCS_PROP_IMAGE_QUALITY, {kRawPlusJpeg}, kRawPlusJpeg);
    imagesPerShot = 2;
    {
        auto camera = openInSession("{session}_{n:4}");
        camera->takePictureToFile();
        ASSERT_EQ(camera->captureOk, 1);
        EXPECT_STREQ(savedFileNames[0], "shoot_0001.JPG");
        EXPECT_STREQ(savedFileNames[1], "shoot_0001.KR2");
    }
    auto restarted = openInSession("{session}_{n:4}");
    restarted->takePicture(); // the raw file goes to a file, the JPEG to the window
    ASSERT_EQ(restarted->captureOk, 1);
    imagesPerShot = 1;
    recordMovie(*restarted);
    EXPECT_EQ(filesUnder(folder), (std::vector<std::string>{"shoot_0001.JPG", "shoot_0001.KR2",
                                                            "shoot_0002.KR2", "shoot_0003.AVI"}));
    EXPECT_STREQ(savedFileNames[0], "shoot_0003.AVI");
    EXPECT_TRUE(workDir.files().empty());
    EXPECT_TRUE(kestrel_sim::cardFileNames().empty());
}

// Model and file names of the camera fill the template's tokens only as safe name parts.
TEST_F(KestrelSessionTest, CameraNamesStayInsideTheFolder) {
    kestrel_sim::setModelName("../../x\n");
    auto camera = openInSession("{camera}/{original}_{n}");
    kestrel_sim::setNextFileName("../../DCIM/KST_0042.JPG");
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_EQ(filesUnder(folder), std::vector<std::string>{"___.._x_/KST_0042_1.JPG"});
    EXPECT_STREQ(savedFileNames[0], "___.._x_/KST_0042_1.JPG");
    kestrel_sim::setNextFileName("camera.hmd");
    camera->takePictureToFile();
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_EQ(namer.lastProblem(),
              "the camera's file 'camera.hmd' is named like a camera module and is not written");
    EXPECT_TRUE(contains(kestrel_sim::bufferFileNames(), "camera.hmd"));
}

// A folder that is missing, cannot be written or went away: "capture error" for the window,
// the reason for its status, the picture on the camera and no file anywhere.
TEST_F(KestrelSessionTest, AFolderThatCannotTakeTheFileKeepsTheShotOnTheCamera) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::string problem;
    };
    const std::string shown = "the folder '" + folder.string() + "'";
    const Case cases[] = {
        {"missing", [&] { fs::remove_all(folder); }, shown + " does not exist"},
        {"unwritable", {}, shown + " cannot be written: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrel_sim::reset();
        auto camera = openInSession("{session}_{n:4}");
        camera->takePictureToFile();
        ASSERT_EQ(camera->captureOk, 1);
        if (c.spoil)
            c.spoil();
        {
            std::optional<UnwritableFolder> unwritable;
            if (!c.spoil)
                unwritable.emplace(folder);
            camera->takePictureToFile();
        }
        EXPECT_EQ(camera->captureOk, 0);
        EXPECT_EQ(downloadFailed, 1);
        EXPECT_EQ(namer.lastProblem(), c.problem);
        EXPECT_EQ(kestrel_sim::bufferFileNames(), std::vector<std::string>{"KST_0002.JPG"});
        EXPECT_EQ(kestrel_sim::callCount("KcsDownloadComplete"), 1);
        EXPECT_TRUE(workDir.files().empty());
        if (fs::exists(folder)) {
            EXPECT_EQ(filesUnder(folder), std::vector<std::string>{"shoot_0001.JPG"});
        }
        fs::remove_all(folder);
        fs::create_directory(folder);
    }
}

TEST_F(KestrelSessionTest, KeepACopyOnTheCamera) {
    auto camera = openInSession("{n:3}", true);
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    recordMovie(*camera);
    EXPECT_EQ(filesUnder(folder), (std::vector<std::string>{"001.JPG", "002.AVI"}));
    EXPECT_EQ(kestrel_sim::cardFileNames(),
              (std::vector<std::string>{"KST_0001.JPG", "KST_0002.AVI"}));
    EXPECT_EQ(kestrel_sim::callCount("KcsDeleteDirectoryItem"), 0);
}
