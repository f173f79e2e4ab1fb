// The Heron module search: the working directory first, then the installed module folder.
#include "heron/module_loader.h"
#include "heron_fixture.h"

#include <filesystem>
#include <unistd.h>

namespace {

constexpr char kModuleName[] = "heron.hmd";

// Links the stand-in module into the folder, or removes it from there.
void placeModule(const std::string& folder, bool present) {
    // Removes any earlier link first, so placing it again or leaving it out starts from a known
    // state; removing a missing link is not an error.
    const std::filesystem::path link = std::filesystem::path(folder) / kModuleName;
    std::filesystem::remove(link);
    if (present)
        std::filesystem::create_symlink(HERON_MODULE_PATH, link);
}

} // namespace

TEST_F(HeronTest, ModuleSearchTakesTheWorkingDirectoryFirstThenTheInstalledFolder) {
    struct Case {
        const char* name;
        bool inWorkingDirectory;
        bool inInstalledFolder;
        std::string expectedPath;
    };
    // findModuleFile returns 1 with the path when the module is found and 0 with an empty path
    // when it is not; every search prints the working directory.
    const Case cases[] = {
        {"in both, the working directory wins", true, true, workDir.path() + "/heron.hmd"},
        {"working directory only", true, false, workDir.path() + "/heron.hmd"},
        {"installed folder only", false, true, installedFolder() + "/heron.hmd"},
        {"neither", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeModule(workDir.path(), c.inWorkingDirectory);
        placeModule(installedFolder(), c.inInstalledFolder);
        output.clear();
        std::string path;
        EXPECT_EQ(findModuleFile(path), c.expectedPath.empty() ? 0 : 1);
        EXPECT_EQ(path, c.expectedPath);
        EXPECT_EQ(output.stdoutText(), "temppath is " + workDir.path() + "\n");
    }
}

TEST_F(HeronTest, CameraOpensWithTheInstalledModuleWhenTheWorkingDirectoryHasNone) {
    placeModule(workDir.path(), false);
    placeModule(installedFolder(), true);
    // Built directly rather than through openCamera, so the output of opening is kept and checked
    // below.
    HeronCamera camera;
    EXPECT_EQ(camera.heronCount, 1u);
    EXPECT_STREQ(camera.cameraName, "Heron H-1");
    EXPECT_EQ(output.stdoutText().rfind("temppath is " + workDir.path() + "\n", 0), 0u);
}

TEST_F(HeronTest, InstalledModuleFoundFromAWorkingDirectoryBeyondTheSearchLimit) {
    placeModule(installedFolder(), true);
    std::string deep = workDir.path();
    // Adds 41-character segments until the path exceeds kModuleDirectoryLimit by at least 10, so
    // the working directory can no longer be read; the module linked there is then not found and
    // the installed folder is used.
    while (deep.size() < kModuleDirectoryLimit + 10)
        deep += "/" + std::string(40, 'd');
    std::filesystem::create_directories(deep);
    placeModule(deep, true);
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    std::string path;
    EXPECT_EQ(findModuleFile(path), 1);
    EXPECT_EQ(path, installedFolder() + "/heron.hmd");
    EXPECT_EQ(output.stdoutText(), "The working directory cannot be read (path too long?).\n");
}
