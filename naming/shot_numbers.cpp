/*
 * Finds shot numbers from what a folder already holds, with partial files read as the names they
 * stand for. highestNumberIn walks the session folder down to the template's folder depth and asks
 * the template which number each path could carry. lowestFreeNumber scans one folder for a prefix
 * followed by digits. ShotNumbers adds the last number it gave, so a number given but not yet on
 * disk is not handed out twice.
 */
#include "shot_numbers.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>

namespace naming {
namespace {

namespace fs = std::filesystem;

constexpr int kNumberDigits = 3;

// The path without the extension of its last part ("a/b.c.jpg" gives "a/b.c").
std::string withoutExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot at or before the name's start belongs to a folder or starts a hidden name, so "a.b/c"
    // and "a/.x" are kept whole.
    if (dot == std::string::npos || dot <= nameStart)
        return path;
    return path.substr(0, dot);
}

// The name a partial file (".<name>.part") stands for, or the name itself.
std::string_view standingFor(std::string_view name) {
    constexpr std::string_view prefix = ".";
    constexpr std::string_view suffix = ".part";
    // The name must be longer than prefix and suffix together, so ".part" stays as it is.
    // ".IMG_1.jpg.part" stands for "IMG_1.jpg".
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return name;
    return name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
}

// The relative path with a partial file's last part read as the name it stands for.
std::string standingForPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, start) + std::string(standingFor(std::string_view(path).substr(start)));
}

int folderDepth(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '/'));
}

// The number after prefix in a file name: at least three digits, then the end or a '.'.
std::optional<uint32_t> numberAfter(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    // With prefix "Image", "Image001.jpg" gives 1, while "Image01.jpg" (too few digits) and
    // "Image001a.jpg" (no dot after them) give none.
    if (digits < kNumberDigits || (digits < rest.size() && rest[digits] != '.'))
        return std::nullopt;
    uint32_t number = 0;
    // Digits beyond the range of uint32_t give no number.
    if (std::from_chars(rest.data(), rest.data() + digits, number).ec != std::errc())
        return std::nullopt;
    return number;
}

} // namespace

uint32_t highestNumberIn(const fs::path& folder, const FileNameTemplate& nameTemplate,
                         std::string_view session) {
    const int depth = folderDepth(nameTemplate.text());
    uint32_t highest = 0;
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied,
                                           error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        // Entries at the template's depth are not descended into. "{date}/{n}" has depth 1, so
        // files in dated folders are read but nothing below them.
        if (entry.depth() >= depth)
            entry.disable_recursion_pending();
        const std::string relative = entry->path().lexically_relative(folder).generic_string();
        if (const auto number =
                nameTemplate.numberOf(withoutExtension(standingForPath(relative)), session))
            highest = std::max(highest, *number);
    }
    return highest;
}

uint32_t lowestFreeNumber(const fs::path& folder, std::string_view prefix) {
    std::set<uint32_t> taken;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error))
        if (const auto number = numberAfter(standingFor(entry->path().filename().string()), prefix))
            taken.insert(*number);
    uint32_t number = 1;
    // The lowest gap is taken: with 1, 2 and 4 present, 3 is returned.
    while (taken.count(number) != 0)
        ++number;
    return number;
}

uint32_t ShotNumbers::next(const fs::path& folder, const FileNameTemplate& nameTemplate,
                           std::string_view session) {
    lastGiven_ = peek(folder, nameTemplate, session);
    return lastGiven_;
}

void ShotNumbers::giveBack(uint32_t number) {
    // Only the latest number can go back; an older one stays used.
    if (number == lastGiven_)
        --lastGiven_;
}

uint32_t ShotNumbers::peek(const fs::path& folder, const FileNameTemplate& nameTemplate,
                           std::string_view session) const {
    // With 5 given and 7 the highest on disk, the next number is 8.
    return std::max(lastGiven_, highestNumberIn(folder, nameTemplate, session)) + 1;
}

} // namespace naming
