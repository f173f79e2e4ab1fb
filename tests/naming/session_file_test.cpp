// Session files: created exclusively under a hidden partial name, named only when whole, never
// in place of another file; subfolders made inside the session folder, never the folder itself.
#include "naming/file_namer.h"
#include "naming/session_file.h"
#include "temp_work_dir.h"
#include "unwritable_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using naming::FileName;
using naming::FileNamer;
using naming::SessionFile;

// The default text "other" lets later reads tell a file that was already there from one a
// SessionFile wrote ("bytes").
void touch(const fs::path& path, const std::string& text = "other") {
    std::ofstream(path) << text;
}

std::string read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a file of the name into the folder and keeps it: the name it stands under, or
// "failed: " and the problem.
std::string written(FileNamer& namer, const fs::path& folder, const FileName& name) {
    // The steps run in the order created, write, keep. The || stops at the first one that fails,
    // and problem() holds that step's reason.
    SessionFile file(namer, folder, name);
    if (!file.created() || !file.write("bytes", 5) || !file.keep())
        return "failed: " + file.problem();
    return file.name();
}

// The namer and folder are shared across cases, so each kept name takes part in the cases after
// it. For example, the second "noext" gives "noext_2".
TEST(SessionFile, TakesTheFirstFreeNameOfItsSeries) {
    TempWorkDir dir;
    const fs::path folder = dir.path();
    FileNamer namer;
    touch(folder / "a.JPG");
    touch(folder / "a_2.JPG");
    touch(folder / ".Image001.jpg.part"); // a number held by a copy in the making
    touch(folder / "Image002.hrw");       // another extension does not hold the number
    struct Case {
        FileName name;
        const char* gives;
    };
    // "a.JPG" and "a_2.JPG" exist, so the next is "a_3.JPG". The first numbered name skips 001,
    // which the .part file holds, and takes Image002 because the .hrw file does not block it. The
    // next then finds Image002.jpg written and takes Image003.
    const Case cases[] = {
        {FileName::suffixed("b.JPG"), "b.JPG"},
        {FileName::suffixed("a.JPG"), "a_3.JPG"},
        {FileName::suffixed("noext"), "noext"},
        {FileName::suffixed("noext"), "noext_2"},
        {FileName::numbered("Image", 1, ".jpg"), "Image002.jpg"},
        {FileName::numbered("Image", 2, ".jpg"), "Image003.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(namer, folder, c.name), c.gives);
    EXPECT_EQ(read(folder / "a.JPG"), "other");
    EXPECT_EQ(read(folder / "a_3.JPG"), "bytes");
    // After a run of successes the namer reports an empty problem.
    EXPECT_EQ(namer.lastProblem(), "");
}

// A file of the name appears while the copy grows: the copy takes the next name, the other
// file stays.
TEST(SessionFile, NameTakenMeanwhileGivesTheNextName) {
    // The hidden partial files exist from construction, but the final name is only chosen at
    // keep(). Files that appear between the two push the names on to x_2.JPG and Image003.jpg: 001
    // is now taken and 002 is held by a partial file.
    TempWorkDir dir;
    FileNamer namer;
    SessionFile suffixed(namer, dir.path(), FileName::suffixed("x.JPG"));
    SessionFile numbered(namer, dir.path(), FileName::numbered("Image", 1, ".jpg"));
    ASSERT_TRUE(suffixed.created() && numbered.created());
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / ".x.JPG.part"));
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / ".Image001.jpg.part"));
    touch(fs::path(dir.path()) / "x.JPG");
    touch(fs::path(dir.path()) / "Image001.jpg");
    touch(fs::path(dir.path()) / ".Image002.jpg.part");
    ASSERT_TRUE(suffixed.keep() && numbered.keep());
    EXPECT_EQ(suffixed.name(), "x_2.JPG");
    EXPECT_EQ(numbered.name(), "Image003.jpg");
    EXPECT_EQ(read(fs::path(dir.path()) / "x.JPG"), "other");
}

// A missing session folder is reported and not created. Subfolders named by the file name are
// created inside it. A plain file where a subfolder should be makes the write fail.
TEST(SessionFile, MakesSubfoldersInsideTheSessionFolderOnly) {
    TempWorkDir dir;
    const fs::path folder = fs::path(dir.path()) / "session";
    FileNamer namer;
    EXPECT_EQ(written(namer, folder, FileName::suffixed("a/b/c.JPG")),
              "failed: the folder '" + folder.string() + "' does not exist");
    EXPECT_FALSE(fs::exists(folder));
    fs::create_directory(folder);
    EXPECT_EQ(written(namer, folder, FileName::suffixed("a/b/c.JPG")), "a/b/c.JPG");
    EXPECT_EQ(read(folder / "a" / "b" / "c.JPG"), "bytes");
    touch(folder / "plain");
    // Only the "failed: " prefix is compared, since the rest of the message is the system's error
    // text.
    EXPECT_EQ(written(namer, folder, FileName::suffixed("plain/c.JPG")).substr(0, 8), "failed: ");
}

// Every problem is told to the namer's listener with its reason; nothing is left behind.
TEST(SessionFile, ProblemsAreReportedAndLeaveNothing) {
    // Each failed write sends its reason to the listener. The successful write at the end sends an
    // empty string.
    TempWorkDir dir;
    const fs::path folder = fs::path(dir.path()) / "shoot";
    FileNamer namer;
    std::vector<std::string> told;
    namer.setListener([&](const std::string& problem) { told.push_back(problem); });
    EXPECT_EQ(written(namer, folder, FileName::suffixed("x.JPG")),
              "failed: the folder '" + folder.string() + "' does not exist");
    {
        // The folder is unwritable only until this block ends. The later writes depend on that.
        const UnwritableFolder unwritable(folder);
        EXPECT_EQ(written(namer, folder, FileName::numbered("Image", 1, ".jpg")),
                  "failed: the folder '" + folder.string() +
                      "' cannot be written: Permission denied");
    }
    // 255 characters plus ".JPG" gives 259, which is refused as too long for the file system.
    EXPECT_EQ(written(namer, folder, FileName::suffixed(std::string(255, 'n') + ".JPG")),
              "failed: the name '" + std::string(255, 'n') +
                  ".JPG' is longer than the file system allows");
    EXPECT_EQ(told.size(), 3u);
    // Failed writes leave no partial files behind.
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(written(namer, folder, FileName::suffixed("x.JPG")), "x.JPG");
    EXPECT_EQ(told.back(), "");
}

// The folder disappears after the partial file was made. Writing or keeping then fails with the
// folder's reason, and the folder is not made again.
TEST(SessionFile, FolderRemovedWhileTheCopyGrows) {
    TempWorkDir dir;
    const fs::path folder = fs::path(dir.path()) / "shoot";
    fs::create_directory(folder);
    FileNamer namer;
    SessionFile file(namer, folder, FileName::suffixed("x.JPG"));
    ASSERT_TRUE(file.created());
    fs::remove_all(folder);
    EXPECT_FALSE(file.write("bytes", 5) && file.keep());
    EXPECT_EQ(namer.lastProblem(), "the folder '" + folder.string() + "' does not exist");
    EXPECT_FALSE(fs::exists(folder));
}

// The partial name puts a dot before the last component and ".part" after it. A suffix number goes
// before ".part". For a 255-character name, the body is cut to 249 so that 1 + 249 + 5 stays at
// 255. withSuffix likewise keeps the last component at 255: 2 + 255 in all.
TEST(SessionFile, PartialNamesStayFileNames) {
    EXPECT_EQ(naming::partialNameOf("a/b.JPG"), "a/.b.JPG.part");
    EXPECT_EQ(naming::partialNameOf("b.JPG", 2), ".b.JPG_2.part");
    const std::string longest(255, 'L');
    EXPECT_EQ(naming::partialNameOf(longest), "." + std::string(249, 'L') + ".part");
    EXPECT_EQ(naming::withSuffix("a/" + longest + ".JPG", 12).size(), 2u + 255u);
}

} // namespace
