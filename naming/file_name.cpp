/*
 * Builds the names a file can take in the session folder. FileName holds either a whole path that
 * gains "_N" suffixes, or a prefix, a start number and an extension that count upward, and
 * at(step) gives the step-th candidate of that series. partialNameOf and withSuffix change only
 * the part after the last '/', leaving the folders as they are, and cut that part to 255 chars.
 */
#include "file_name.h"

#include <algorithm>
#include <cstdio>

namespace naming {
namespace {

constexpr std::size_t kNameMax = 255;
constexpr char kPartialPrefix[] = ".";
constexpr char kPartialSuffix[] = ".part";

std::size_t lastPartStart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // The index just past the last '/', or 0 for a path without folders.
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

FileName FileName::suffixed(std::string path) {
    FileName name;
    name.path_ = std::move(path);
    return name;
}

FileName FileName::numbered(std::string prefix, uint32_t number, std::string extension) {
    FileName name;
    name.numbered_ = true;
    name.path_ = std::move(prefix);
    name.number_ = number;
    name.extension_ = std::move(extension);
    return name;
}

std::string FileName::at(int step) const {
    if (!numbered_)
        return step == 0 ? path_ : withSuffix(path_, step + 1);
    char digits[16];
    // "%03u" pads to three digits but keeps longer numbers whole. Number 7 at step 2 gives
    // "Image009.jpg", and 1000 at step 0 gives "Image1000.jpg".
    std::snprintf(digits, sizeof digits, "%03u", number_ + static_cast<uint32_t>(step));
    return path_ + digits + extension_;
}

std::string partialNameOf(const std::string& path, int step) {
    const std::size_t start = lastPartStart(path);
    // 255 minus the 1-char prefix and the 5-char suffix leaves 249 chars for the name.
    const std::size_t room = kNameMax - (sizeof kPartialPrefix - 1) - (sizeof kPartialSuffix - 1);
    const std::string plain =
        path.substr(0, start) + kPartialPrefix + path.substr(start, room) + kPartialSuffix;
    // Steps 0 and 1 give the plain name. At step 2, "a/b.JPG" becomes "a/.b.JPG_2.part", because
    // the suffix goes before ".part".
    return step < 2 ? plain : withSuffix(plain, step);
}

std::string withSuffix(const std::string& path, int number) {
    const std::size_t start = lastPartStart(path);
    const std::string last = path.substr(start);
    const std::size_t dot = last.find_last_of('.');
    // A leading dot is not an extension, so ".profile" with 2 gives ".profile_2".
    const bool hasExtension = dot != std::string::npos && dot != 0;
    const std::string extension = hasExtension ? last.substr(dot) : std::string();
    const std::string suffix = "_" + std::to_string(number) + extension;
    const std::string stem = hasExtension ? last.substr(0, dot) : last;
    return path.substr(0, start) + stem.substr(0, kNameMax - std::min(suffix.size(), kNameMax)) +
           suffix;
}

} // namespace naming
