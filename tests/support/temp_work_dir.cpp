/*
 * Creates a uniquely named directory under the system temporary path and makes it the current
 * directory; on destruction it returns to the previous directory and removes the new one with
 * everything in it, while files and read look into it by name.
 */
#include "temp_work_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempWorkDir::TempWorkDir() : previous_(fs::current_path().string()) {
    std::string pattern = (fs::temp_directory_path() / "camera-remote-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern must be a writable string, and a failure
    // throws before the working directory changes.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
}

TempWorkDir::~TempWorkDir() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempWorkDir::files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string TempWorkDir::read(const std::string& name) const {
    std::ifstream in(fs::path(path_) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
