/*
 * Keeps one corpus folder for the process and writes each seed as corpus/<target>/<name>, creating
 * folders as needed and replacing any existing file. readFile returns a file's whole content.
 */
#include "seed_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::filesystem::path& corpus() {
    static std::filesystem::path directory;
    return directory;
}

} // namespace

void setCorpusDirectory(const std::string& directory) {
    corpus() = std::filesystem::absolute(directory);
}

void writeSeed(const std::string& target, const std::string& name,
               const std::vector<uint8_t>& bytes) {
    const std::filesystem::path folder = corpus() / target;
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open or write throws, naming the path.
    if (!file)
        throw std::runtime_error("cannot write " + (folder / name).string());
}

// A missing or unreadable file gives an empty vector.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}
