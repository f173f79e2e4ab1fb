// Heron files into a session: the default names whose files of one shot share a number, the
// folder and the template (movies too), and the camera's copy kept when asked or when the
// folder cannot take the file.
#include "heron_fixture.h"
#include "naming/file_namer.h"
#include "unwritable_folder.h"

#include <filesystem>

using ::testing::ElementsAre;

namespace {

namespace fs = std::filesystem;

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

class HeronSessionTest : public HeronTest {
  protected:
    // A camera writing into the session folder "shoot" with the template.
    std::unique_ptr<HeronCamera> openInSession(const std::string& nameTemplate,
                                               bool keepOnCamera = false) {
        fs::create_directory(folder);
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

    const fs::path folder = fs::path(workDir.path()) / "shoot";
    naming::FileNamer namer;
};

// A JPEG shot, then a raw and JPEG shot: the second shot's files share the first number free
// for every extension, so no number stands for two shots.
TEST_F(HeronSessionTest, DefaultNamesOfOneShotShareANumber) {
    auto camera = openCamera();
    camera->takePictureToFile();
    chooseTwoFileQuality(*camera);
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_STREQ(savedFileNames[0], "Image002.hrw");
    EXPECT_STREQ(savedFileNames[1], "Image002.jpg");
    camera->takePictureToFile();
    EXPECT_THAT(files(), ElementsAre("Image001.jpg", "Image002.hrw", "Image002.jpg", "Image003.hrw",
                                     "Image003.jpg"));
}

TEST_F(HeronSessionTest, TemplateNamesPicturesAndMovies) {
    auto camera = openInSession("{camera}/{original}-{n:3}");
    chooseTwoFileQuality(*camera);
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    imagesPerShot = 1;
    camera->startMovie();
    camera->stopMovie();
    ASSERT_EQ(transfered, 1);
    const std::vector<heron_sim::MadeFile> made = sim().madeFiles();
    ASSERT_EQ(made.size(), 3u);
    const auto stem = [](const std::string& name) { return name.substr(0, name.find('.')); };
    EXPECT_EQ(filesUnder(folder),
              (std::vector<std::string>{"Heron H-1/" + stem(made[0].name) + "-001.hrw",
                                        "Heron H-1/" + stem(made[1].name) + "-001.jpg",
                                        "Heron H-1/" + stem(made[2].name) + "-002.mov"}));
    EXPECT_EQ(savedFileNames[0], "Heron H-1/" + stem(made[2].name) + "-002.mov");
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(sim().items().empty());
}

// The folder cannot be written: "capture error", the reason, the picture on the camera.
TEST_F(HeronSessionTest, AnUnwritableFolderKeepsThePictureOnTheCamera) {
    auto camera = openInSession("{session}_{n:4}");
    {
        const UnwritableFolder unwritable(folder);
        camera->takePictureToFile();
    }
    EXPECT_EQ(camera->captureOk, 0);
    EXPECT_EQ(namer.lastProblem(),
              "the folder '" + folder.string() + "' cannot be written: Permission denied");
    EXPECT_EQ(sim().items().size(), 1u);
    EXPECT_TRUE(filesUnder(folder).empty());
    EXPECT_TRUE(files().empty());
}

TEST_F(HeronSessionTest, KeepACopyOnTheCamera) {
    auto camera = openInSession("{n}", true);
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    camera->HeronCamera::triggerCapture();
    camera->downloadCaptured();
    ASSERT_EQ(camera->captureOk, 1);
    camera->startMovie();
    camera->stopMovie();
    ASSERT_EQ(transfered, 1);
    EXPECT_EQ(filesUnder(folder), (std::vector<std::string>{"1.jpg", "2.jpg", "3.mov"}));
    const std::vector<heron_sim::Item> kept = sim().items();
    ASSERT_EQ(kept.size(), 3u);
    for (const heron_sim::Item& item : kept)
        EXPECT_FALSE(item.inMemory);
    EXPECT_EQ(sim().capabilityValue(kCapability_SaveTarget), HMD_SAVE_TO_CARD);
}
