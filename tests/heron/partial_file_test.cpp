// Heron pictures and movies grow under a hidden partial name that holds their number, and take
// the numbered name only when whole: a program killed meanwhile leaves no whole-looking file.
#include "heron_fixture.h"

#include <csignal>
#include <fstream>

using ::testing::Each;
using ::testing::ElementsAre;

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

void touch(const std::string& name, const std::string& text) {
    std::ofstream(name) << text;
}

} // namespace

// The module reports progress after each piece: the last report finds the picture whole.
TEST_F(HeronTest, PictureGrowsUnderAHiddenNameAndIsNamedWhenWhole) {
    sim().setDeliveryShape({false, 0, {4096}, 0, 0, 0});
    std::vector<std::vector<std::string>> seen;
    progressObserver() = [&](uint32_t) { seen.push_back(files()); };
    auto camera = openCamera();
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_THAT(std::vector(seen.begin(), seen.end() - 1), Each(ElementsAre(".Image001.jpg.part")));
    EXPECT_THAT(seen.back(), ElementsAre("Image001.jpg"));
    EXPECT_THAT(files(), ElementsAre("Image001.jpg"));
    EXPECT_STREQ(savedFileNames[0], "Image001.jpg");
}

TEST_F(HeronTest, MovieGrowsUnderAHiddenNameAndIsNamedWhenWhole) {
    sim().setMovieSize(12 * kMiB);
    std::vector<std::vector<std::string>> seen;
    progressObserver() = [&](uint32_t) { seen.push_back(files()); };
    auto camera = openCamera();
    camera->startMovie();
    camera->stopMovie();
    ASSERT_EQ(transfered, 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_THAT(seen, Each(ElementsAre(".MovieData001.mov.part")));
    EXPECT_THAT(files(), ElementsAre("MovieData001.mov"));
}

// A partial file left by a program that was killed holds its number: it is neither written
// over nor given a name.
TEST_F(HeronTest, PartialFileLeftBehindKeepsItsNumber) {
    touch(".Image001.jpg.part", "left");
    auto camera = openCamera();
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_THAT(files(), ElementsAre(".Image001.jpg.part", "Image002.jpg"));
    EXPECT_STREQ(savedFileNames[0], "Image002.jpg");
    EXPECT_EQ(workDir.read(".Image001.jpg.part"), "left");
}

// Another program writes a file under the picture's name while the picture arrives: the
// picture takes the next free number and the other file stays as it is.
TEST_F(HeronTest, NameTakenWhileThePictureArrivesGivesTheNextNumber) {
    sim().setDeliveryShape({false, 0, {4096}, 0, 0, 0});
    touch(".Image002.jpg.part", "another picture in the making");
    progressObserver() = [](uint32_t) {
        if (!std::ifstream("Image001.jpg"))
            touch("Image001.jpg", "other");
    };
    auto camera = openCamera();
    camera->takePictureToFile();
    ASSERT_EQ(camera->captureOk, 1);
    EXPECT_THAT(files(), ElementsAre(".Image002.jpg.part", "Image001.jpg", "Image003.jpg"));
    EXPECT_STREQ(savedFileNames[0], "Image003.jpg");
    EXPECT_EQ(workDir.read("Image001.jpg"), "other");
    const std::vector<unsigned char> picture = sim().lastPictureBytes();
    EXPECT_EQ(workDir.read("Image003.jpg"), std::string(picture.begin(), picture.end()));
}

// The program is killed half-way through a picture and through a movie: only the hidden
// partial file is left, never a file under the numbered name.
TEST_F(HeronTest, ProgramKilledDuringACopyLeavesOnlyTheHiddenPartialFile) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* name;
        std::function<void(HeronCamera&)> copy;
        const char* partial;
    };
    const Case cases[] = {
        {"picture", [](HeronCamera& camera) { camera.takePictureToFile(); }, ".Image001.jpg.part"},
        {"movie",
         [](HeronCamera& camera) {
             camera.startMovie();
             camera.stopMovie();
         },
         ".MovieData001.mov.part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim().reset();
        sim().setDeliveryShape({false, 0, {4096}, 0, 0, 0});
        sim().setMovieSize(12 * kMiB);
        EXPECT_EXIT(
            {
                progressObserver() = [](uint32_t percentage) {
                    if (percentage >= 50)
                        std::raise(SIGKILL);
                };
                auto camera = openCamera();
                c.copy(*camera);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        EXPECT_THAT(files(), ElementsAre(c.partial));
        std::remove(c.partial);
    }
}
