// Shots: the files of one shot share a number, shots never share a name, numbering goes on
// after a restart; camera names and model names never lead out of the session folder.
#include "naming/shot.h"
#include "temp_work_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using naming::FileFacts;
using naming::FileNamer;
using naming::Shot;

const FileFacts kRaw{"KST_0007.KR2", {}, {}};
const FileFacts kJpeg{"KST_0007.JPG", {}, {}};

naming::Session sessionIn(const fs::path& folder, const std::string& nameTemplate) {
    naming::Session session;
    session.folder = folder;
    std::string error;
    if (!nameTemplate.empty())
        session.nameTemplate = naming::FileNameTemplate::parse(nameTemplate, error);
    return session;
}

// Writes the shot's files and gives their names, or "refused: " and the problem.
std::vector<std::string> shoot(Shot& shot, const std::vector<FileFacts>& files) {
    std::vector<std::string> names;
    for (const FileFacts& facts : files) {
        const auto file = shot.createFile(facts);
        if (!file || !file->keep())
            names.push_back("refused: " + shot.namer().lastProblem());
        else
            names.push_back(file->name());
    }
    return names;
}

using Names = std::vector<std::string>;

TEST(Shot, FilesOfOneShotShareTheNumberAndNumberingGoesOnAfterARestart) {
    TempWorkDir dir;
    const fs::path folder = fs::path(dir.path()) / "wedding";
    fs::create_directory(folder);
    std::ofstream(folder / "wedding_0003.JPG") << "earlier session, with a gap before it";
    FileNamer namer;
    namer.setSession(sessionIn(folder, "{session}_{n:4}"));
    Shot first(namer, "Kestrel KX-7");
    EXPECT_EQ(shoot(first, {kRaw, kJpeg}), (Names{"wedding_0004.KR2", "wedding_0004.JPG"}));
    Shot second(namer, "Kestrel KX-7");
    std::ofstream(folder / "wedding_0009.tif") << "made meanwhile by another program";
    EXPECT_EQ(shoot(second, {kJpeg}), Names{"wedding_0010.JPG"});

    FileNamer restarted;
    restarted.setSession(sessionIn(folder, "{session}_{n:4}"));
    Shot afterRestart(restarted, "Kestrel KX-7");
    std::string problem;
    EXPECT_EQ(afterRestart.previewName(kJpeg, problem), "wedding_0011.JPG");
    EXPECT_EQ(shoot(afterRestart, {kJpeg}), Names{"wedding_0011.JPG"});
}

// A shot whose file could not be made leaves no gap in the numbers.
TEST(Shot, AShotThatMadeNoFileGivesItsNumberBack) {
    TempWorkDir dir;
    FileNamer namer;
    namer.setSession(sessionIn("later", "{n:2}"));
    Shot failed(namer, "Kestrel KX-7");
    EXPECT_EQ(shoot(failed, {kJpeg}),
              Names{"refused: the folder '" + dir.path() + "/later' does not exist"});
    fs::create_directory("later");
    Shot next(namer, "Kestrel KX-7");
    EXPECT_EQ(shoot(next, {kRaw, kJpeg}), (Names{"01.KR2", "01.JPG"}));
}

// "Both": the two cameras' shots in the same second never take one name, also when the
// template gives both the same one.
TEST(Shot, TwoCamerasInTheSameSecondNeverShareAName) {
    TempWorkDir dir;
    const std::string session = fs::path(dir.path()).filename().string();
    FileNamer namer;
    namer.setSession(sessionIn(dir.path(), "{session}_{n:4}"));
    Shot heron(namer, "Heron H-1");
    Shot kestrel(namer, "Kestrel KX-7");
    EXPECT_EQ(shoot(kestrel, {kJpeg}), Names{session + "_0001.JPG"});
    EXPECT_EQ(shoot(heron, {{"HRN_0001.JPG", ".JPG", "Image"}}), Names{session + "_0002.JPG"});

    namer.setSession(sessionIn(dir.path(), "{session}"));
    Shot one(namer, "Heron H-1");
    Shot other(namer, "Kestrel KX-7");
    EXPECT_EQ(shoot(one, {kJpeg}), Names{session + ".JPG"});
    EXPECT_EQ(shoot(other, {kJpeg}), Names{session + "_2.JPG"});
}

// Without a template the default numbered names keep their pattern: the files of one shot
// share the first number free for every extension.
TEST(Shot, DefaultNumberedNamesShareTheShotsNumber) {
    TempWorkDir dir;
    FileNamer namer;
    const FileFacts jpeg{"HRN_0001.JPG", ".jpg", "Image"};
    const FileFacts raw{"HRN_0002.HRW", ".hrw", "Image"};
    Shot jpegOnly(namer, "Heron H-1");
    EXPECT_EQ(shoot(jpegOnly, {jpeg}), Names{"Image001.jpg"});
    Shot rawAndJpeg(namer, "Heron H-1");
    EXPECT_EQ(shoot(rawAndJpeg, {raw, jpeg}), (Names{"Image002.hrw", "Image002.jpg"}));
    Shot next(namer, "Heron H-1");
    EXPECT_EQ(shoot(next, {raw}), Names{"Image003.hrw"});
}

TEST(Shot, CameraAndModelNamesNeverLeadOutOfTheFolder) {
    TempWorkDir dir;
    FileNamer namer;
    struct Case {
        const char* original;
        const char* gives;
    };
    const Case ownNames[] = {
        {"../up.JPG", "up.JPG"},
        {"DCIM\\100\\win.JPG", "win.JPG"},
        {"..", "refused: the camera's file name '..' cannot be used"},
        {"", "refused: the camera's file name '' cannot be used"},
        {"heron.HMD", "refused: the camera's file 'heron.HMD' is named like a camera module and "
                      "is not written"},
    };
    for (const Case& c : ownNames) {
        Shot shot(namer, "Kestrel KX-7");
        EXPECT_EQ(shoot(shot, {{c.original, {}, {}}}), Names{c.gives}) << c.original;
    }
    namer.setSession(sessionIn(dir.path(), "{camera}/{original}"));
    Shot hostileModel(namer, "../../etc/\x01x");
    EXPECT_EQ(shoot(hostileModel, {{"sub/../KST_1.JPG", {}, {}}, {"..", {}, {}}}),
              (Names{"___.._etc__x/KST_1.JPG",
                     "refused: the template '{camera}/{original}' gives no name for '..': the "
                     "name is empty"}));
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "___.._etc__x" / "KST_1.JPG"));
}

// A session changed while a shot is under way: the shot's files stay together in its folder.
TEST(Shot, KeepsTheSessionItStartedIn) {
    TempWorkDir dir;
    fs::create_directory("a");
    fs::create_directory("b");
    FileNamer namer;
    namer.setSession(sessionIn("a", "{n}"));
    Shot shot(namer, "Kestrel KX-7");
    EXPECT_EQ(shoot(shot, {kRaw}), Names{"1.KR2"});
    namer.setSession(sessionIn("b", "{n}"));
    EXPECT_EQ(shoot(shot, {kJpeg}), Names{"1.JPG"});
    EXPECT_TRUE(fs::exists("a/1.JPG"));
    EXPECT_TRUE(fs::is_empty("b"));
}

} // namespace
