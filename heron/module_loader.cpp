/*
 * Locates and loads the module library and keeps its handle and entry point in the shared state.
 * findModuleFile tries the working directory before the installed folder. loadModule must succeed
 * before entryPoint can be called. unloadModule clears the entry point before unloading, so no
 * pointer into the unloaded library is left behind.
 */
#include "module_loader.h"

#include "heron_state.h"
#include "platform/file_search.h"
#include "platform/standard_output.h"

#include <optional>

std::string installedModuleFolder = CAMERA_REMOTE_MODULE_DIR;

namespace {

int findModuleIn(const std::string& directory, std::string& path) {
    const std::optional<std::string> name = platform::findFileEndingWith(directory, ".hmd");
    if (!name)
        return 0;
    path = platform::joinPath(directory, *name);
    return 1;
}

int findModuleInWorkingDirectory(std::string& path) {
    const std::optional<std::string> directory = platform::currentDirectory(kModuleDirectoryLimit);
    if (!directory) {
        platform::stdPutLine("The working directory cannot be read (path too long?).");
        return 0;
    }
    // Printed only after the directory was read, so a failed read shows the other message instead.
    platform::stdPrintf("temppath is %s\n", directory->c_str());
    return findModuleIn(*directory, path);
}

} // namespace

int findModuleFile(std::string& path) {
    // Short-circuit: the installed folder is searched only when the working directory gives no
    // module, including when it cannot be read.
    return findModuleInWorkingDirectory(path) || findModuleIn(installedModuleFolder, path);
}

int loadModule(const std::string& path) {
    moduleHandle = platform::DynamicLibrary(path);
    if (!moduleHandle.isLoaded()) {
        // Cleared so that a failed load never leaves an entry point behind.
        entryPoint = nullptr;
        platform::stdPrintf("\"%s\" cannot be opened.\n", path.c_str());
        return 0;
    }
    entryPoint = reinterpret_cast<HmdEntryPoint>(moduleHandle.symbol(HMD_ENTRY_POINT_NAME));
    if (entryPoint == nullptr) {
        platform::stdPutLine("ModuleEntryPoint cannot be found.\n");
        // A library without the entry point is not kept loaded.
        moduleHandle.unload();
        return 0;
    }
    return 1;
}

void unloadModule() {
    entryPoint = nullptr;
    moduleHandle.unload();
}
