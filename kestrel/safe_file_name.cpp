/*
 * Makes camera file names usable in the working directory and lets downloads take their final name
 * only once whole. safeFileName keeps the last path component and rejects dot names and names with
 * the module extension. partialFileName picks a hidden ".part" name that no file holds yet.
 * finishPartialFile renames the finished file without replacing another, trying "_2", "_3"... up
 * to 9999 on a name clash, and removes the partial file when no rename succeeds.
 */
#include "safe_file_name.h"

#include "platform/file_rename.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

using platform::Renamed;
using platform::renameWithoutReplacing;

constexpr std::size_t kNameMax = 255;
constexpr int kMostAlternatives = 10000;
constexpr char kModuleExtension[] = ".hmd";

// Only the name's characters are lowered because kModuleExtension is already lower case, so
// "A.HMD" matches.
bool endsWithModuleExtension(const std::string& name) {
    const std::size_t length = sizeof kModuleExtension - 1;
    if (name.size() < length)
        return false;
    return std::equal(name.end() - length, name.end(), kModuleExtension, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// The name with "_<number>" before its extension, cut so that it stays a valid name.
std::string alternativeName(const std::string& name, int number) {
    // A dot at position 0 opens a hidden name rather than an extension. Example: ".IMG1.JPG.part"
    // with number 2 gives ".IMG1.JPG_2.part".
    const std::size_t dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::string suffix = "_" + std::to_string(number) + extension;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    // The stem is cut so that stem plus suffix stays within 255 chars; a suffix of 255 or more
    // leaves no stem at all.
    return stem.substr(0, kNameMax - std::min(suffix.size(), kNameMax)) + suffix;
}

} // namespace

std::string safeFileName(const std::string& cameraName) {
    const std::size_t separator = cameraName.find_last_of("/\\");
    std::string name =
        separator == std::string::npos ? cameraName : cameraName.substr(separator + 1);
    if (name == "." || name == ".." || endsWithModuleExtension(name))
        return {};
    return name;
}

std::string partialFileName(const std::string& name) {
    const std::string prefix = ".";
    const std::string suffix = ".part";
    const std::string plain =
        prefix + name.substr(0, kNameMax - prefix.size() - suffix.size()) + suffix;
    if (!platform::nameTaken(plain))
        return plain;
    for (int number = 2; number < kMostAlternatives; ++number) {
        const std::string numbered = alternativeName(plain, number);
        if (!platform::nameTaken(numbered))
            return numbered;
    }
    // Reached only when every number from 2 to 9999 is taken; the plain name is returned.
    return plain;
}

std::string finishPartialFile(const std::string& partialPath, const std::string& name,
                              bool downloaded) {
    // An unfinished download counts as Failed, which skips both the rename and the loop and goes
    // straight to removal.
    Renamed renamed = downloaded ? renameWithoutReplacing(partialPath, name) : Renamed::Failed;
    if (renamed == Renamed::Done)
        return name;
    // Alternatives are tried only while the last attempt reported NameTaken. Any other failure
    // ends the loop, and the partial file is then removed.
    for (int number = 2; renamed == Renamed::NameTaken && number < kMostAlternatives; ++number) {
        const std::string alternative = alternativeName(name, number);
        renamed = renameWithoutReplacing(partialPath, alternative);
        if (renamed == Renamed::Done)
            return alternative;
    }
    std::remove(partialPath.c_str());
    return {};
}
