// Names in the working directory that are never taken twice: whether a name is taken, and a
// rename that never replaces a file that has the new name already.
#pragma once

#include <string>

namespace platform {

// True when something has that name, or when it cannot be told that nothing has.
bool nameTaken(const std::string& path);

enum class Renamed { Done, NameTaken, Failed };

// Gives the file the new name unless something has it already (atomically where the file
// system can).
Renamed renameWithoutReplacing(const std::string& from, const std::string& to);

} // namespace platform
