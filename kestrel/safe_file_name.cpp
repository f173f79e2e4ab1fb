#include "safe_file_name.h"

#include <cstdio>

std::string safeFileName(const std::string& cameraName) {
    const std::size_t separator = cameraName.find_last_of("/\\");
    std::string name =
        separator == std::string::npos ? cameraName : cameraName.substr(separator + 1);
    if (name == "." || name == "..")
        return {};
    return name;
}

std::string partialFileName(const std::string& name) {
    constexpr std::size_t kNameMax = 255;
    const std::string prefix = ".";
    const std::string suffix = ".part";
    return prefix + name.substr(0, kNameMax - prefix.size() - suffix.size()) + suffix;
}

bool finishPartialFile(const std::string& partialPath, const std::string& name, bool downloaded) {
    if (downloaded && std::rename(partialPath.c_str(), name.c_str()) == 0)
        return true;
    std::remove(partialPath.c_str());
    return false;
}
