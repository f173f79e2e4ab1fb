/*
 * Loads a module file and returns the simulator control it exports, or null.
 */
#include "heron_module_sim.h"

#include <dlfcn.h>

namespace heron_sim {

Control* attach(const std::string& modulePath) {
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    auto control = reinterpret_cast<Control* (*)()>(dlsym(module, "HeronSimulatorControl"));
    if (control == nullptr) {
        dlclose(module);
        return nullptr;
    }
    // The handle stays open on success, which keeps that module instance loaded.
    return control();
}

} // namespace heron_sim
