// Finding and loading the Heron module: the first file ending in ".hmd" in the working
// directory, and its entry point "ModuleEntryPoint".
#pragma once

#include <string>

// Longest working directory the search accepts, terminator included.
constexpr std::size_t kModuleDirectoryLimit = 249;

// 1 and the module's path, or 0 when the working directory holds no module file or cannot be
// read within the limit.
int findModuleFile(std::string& path);
// Loads the module into moduleHandle and resolves entryPoint; 1 when both are there. A file
// without the entry point is unloaded again.
int loadModule(const std::string& path);
// Forgets the entry point and unloads the module.
void unloadModule();
