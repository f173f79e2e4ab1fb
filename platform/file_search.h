// The working directory and the search for a file by its name's ending in one directory.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The current working directory, or nothing when it cannot be read within maxLength
// characters including the terminator.
std::optional<std::string> currentDirectory(std::size_t maxLength);

// The first regular file in the directory (in name order) whose name ends with the suffix
// and is longer than it, as a bare name.
std::optional<std::string> findFileEndingWith(const std::string& directory,
                                              const std::string& suffix);

// Joins a directory and a name with '/'.
std::string joinPath(const std::string& directory, const std::string& name);

// True when a file of that path can be opened for reading.
bool fileExists(const std::string& path);

} // namespace platform
