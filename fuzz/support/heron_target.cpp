/*
 * Runs one fuzz input. The first call prepares the process with the scripted module behind the
 * forwarding module; each call then loads the input as the script, runs the operation and finishes
 * the script.
 */
#include "heron_target.h"

#include "driver_run.h"
#include "scripted_module.h"

int runHeronTarget(const uint8_t* data, std::size_t size, void (*operation)(HeronCamera&)) {
    static const bool prepared = [] {
        prepareHeronRuns(FUZZ_FORWARDING_MODULE, scripted_module::entryPoint,
                         scripted_module::consoleWord);
        return true;
    }();
    (void)prepared;
    scripted_module::start(data, size);
    runHeron(operation);
    scripted_module::finish();
    return 0;
}
