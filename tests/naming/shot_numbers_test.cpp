// Shot numbers: after the highest in the folder, across restarts and files made meanwhile.
#include "naming/shot_numbers.h"
#include "temp_work_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using naming::FileNameTemplate;

void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

FileNameTemplate parsed(const std::string& text) {
    std::string error;
    return *FileNameTemplate::parse(text, error);
}

TEST(ShotNumbers, GoOnAfterTheHighestNumberInTheFolder) {
    TempWorkDir dir;
    const fs::path folder = dir.path();
    const FileNameTemplate numbered = parsed("{session}_{n:4}");
    touch(folder / "s_0001.JPG");
    touch(folder / "s_0007.KR2"); // a gap and another extension
    touch(folder / "t_0099.JPG"); // another session's name
    touch(folder / "s_0042");     // a folder-like name without extension still counts
    naming::ShotNumbers numbers;
    EXPECT_EQ(numbers.next(folder, numbered, "s"), 43u);
    EXPECT_EQ(numbers.next(folder, numbered, "s"), 44u);
    touch(folder / "s_0050.JPG"); // made meanwhile by another program
    EXPECT_EQ(numbers.next(folder, numbered, "s"), 51u);

    naming::ShotNumbers afterRestart;
    EXPECT_EQ(afterRestart.next(folder, numbered, "s"), 51u);
    touch(folder / ".s_0060.JPG.part"); // a copy in the making holds its number
    EXPECT_EQ(afterRestart.peek(folder, numbered, "s"), 61u);
    EXPECT_EQ(afterRestart.next(folder, numbered, "s"), 61u);
}

TEST(ShotNumbers, LookIntoTheTemplatesSubfolders) {
    TempWorkDir dir;
    const fs::path folder = dir.path();
    touch(folder / "Kestrel KX-7" / "2026-01-02_0003.JPG");
    touch(folder / "Heron H-1" / "2026-01-05_0009.JPG");
    touch(folder / "deeper" / "x" / "2026-01-05_0100.JPG");
    naming::ShotNumbers numbers;
    EXPECT_EQ(numbers.next(folder, parsed("{camera}/{date}_{n:4}"), "s"), 10u);
}

TEST(ShotNumbers, LowestFreeNumberIsFreeForEveryExtension) {
    TempWorkDir dir;
    const fs::path folder = dir.path();
    EXPECT_EQ(naming::lowestFreeNumber(folder, "Image"), 1u);
    touch(folder / "Image001.hrw");
    touch(folder / "Image002.jpg");
    touch(folder / "Image04.jpg"); // too few digits: not a numbered name
    touch(folder / "Image003x.jpg");
    EXPECT_EQ(naming::lowestFreeNumber(folder, "Image"), 3u);
    touch(folder / "Image003");
    touch(folder / "Image1000.jpg");
    EXPECT_EQ(naming::lowestFreeNumber(folder, "Image"), 4u);
    touch(folder / ".Image004.jpg.part");
    EXPECT_EQ(naming::lowestFreeNumber(folder, "Image"), 5u);
    EXPECT_EQ(naming::lowestFreeNumber(folder, "Thumb"), 1u);
}

} // namespace
