// Finding and loading the Heron module: the first file ending in ".hmd" in the working
// directory, else in the installed module folder, and its entry point "ModuleEntryPoint".
#pragma once

#include <string>

// Longest working directory the search accepts, terminator included.
constexpr std::size_t kModuleDirectoryLimit = 249;

// The installed program's module folder, fixed when the program is built; searched when the
// working directory holds no module. Tests point it at a folder of their own.
extern std::string installedModuleFolder;

// 1 and the module's path, or 0 when neither the working directory (when it can be read within
// the limit) nor the installed module folder holds a module file. The working directory wins.
int findModuleFile(std::string& path);
// Loads the module into moduleHandle and resolves entryPoint; 1 when both are there. A file
// without the entry point is unloaded again.
int loadModule(const std::string& path);
// Forgets the entry point and unloads the module.
void unloadModule();
