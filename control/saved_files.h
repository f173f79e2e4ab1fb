// The files a command wrote on the PC, as the drivers name them in savedFileNames, each read
// back for its size and SHA-256.
#pragma once

#include "command_types.h"

#include <filesystem>

namespace control {

// Empties both entries of savedFileNames.
void forgetSavedFileNames();

// The files named in the first count entries of savedFileNames (empty entries and repeated
// names left out), in entry order, read back from the session folder (empty: the working
// directory), where their names are.
QList<SavedFile> savedFiles(Make make, int count, const std::filesystem::path& folder);

// The file's size and the SHA-256 of its bytes; size -1 when it cannot be read.
SavedFile readBack(Make make, const QString& name, int index, const std::filesystem::path& folder);

} // namespace control
