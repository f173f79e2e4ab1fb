// camera-soak: the long shoot with faults against both stand-in cameras, through the real
// windows on the offscreen platform.
//   camera-soak [--shots N] [--seed S] [--faults PERCENT] [--max-growth-mib M]
//               [--module PATH] [--keep] [--trace] [--verbose] [--real-sleeps]
// Prints the seed first and the figures at the end; exits with 1 when anything was lost,
// corrupted, left behind or not reported, or when resident memory grew by more than M MiB
// per 1,000 shots.
#include "camera_remote_application.h"
#include "heron_module_sim.h"
#include "kcsdk_sim.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/sleep.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"
#include "sandbox.h"
#include "soak_report.h"
#include "soak_run.h"
#include "state/shared_state.h"

#include <QDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Arguments {
    soak::RunOptions run;
    soak::Limits limits;
    std::string module = HERON_MODULE_PATH;
    bool keep = false;
    bool verbose = false;
    bool realSleeps = false;
    bool valid = true;
};

Arguments parse(int argc, char** argv) {
    Arguments arguments;
    arguments.run.seed = static_cast<uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (name == "--keep") {
            arguments.keep = true;
        } else if (name == "--verbose") {
            arguments.verbose = true;
        } else if (name == "--trace") {
            arguments.run.trace = true;
        } else if (name == "--real-sleeps") {
            arguments.realSleeps = true;
        } else if (value != nullptr && name == "--shots") {
            arguments.run.shots = std::stoi(value), ++i;
        } else if (value != nullptr && name == "--seed") {
            arguments.run.seed = std::stoull(value), ++i;
        } else if (value != nullptr && name == "--faults") {
            arguments.run.faultPercent = std::stoi(value), ++i;
        } else if (value != nullptr && name == "--max-growth-mib") {
            arguments.limits.maxGrowthPerThousandKiB = std::stoll(value) * 1024, ++i;
        } else if (value != nullptr && name == "--module") {
            arguments.module = value, ++i;
        } else {
            arguments.valid = false;
        }
    }
    return arguments;
}

// Diagnostics go nowhere unless asked for; questions of the module are answered "no"; the
// program's sleeps return at once unless real ones are asked for.
void quietProgram(const Arguments& arguments) {
    if (!arguments.verbose) {
        platform::setDebugSink([](std::string_view) {});
        platform::setStdoutSink([](std::string_view) {});
    }
    platform::setInputSource([] { return std::optional<std::string>("N"); });
    if (!arguments.realSleeps)
        platform::setSleepHook([](int) {});
}

} // namespace

int main(int argc, char** argv) {
    const Arguments arguments = parse(argc, argv);
    if (!arguments.valid) {
        std::fprintf(stderr, "usage: camera-soak [--shots N] [--seed S] [--faults PERCENT] "
                             "[--max-growth-mib M] [--module PATH] [--keep] [--trace] [--verbose] "
                             "[--real-sleeps]\n");
        return 2;
    }
    std::printf("Camera soak: seed %llu, %d shots, faults at %d%% of the phases\n",
                static_cast<unsigned long long>(arguments.run.seed), arguments.run.shots,
                arguments.run.faultPercent);
    std::fflush(stdout);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CameraRemoteApplication application(argc, argv);
    soak::Sandbox sandbox(arguments.module, arguments.keep);
    heron_sim::Control* heron = heron_sim::attach(arguments.module);
    if (!sandbox.valid() || heron == nullptr) {
        std::fprintf(stderr, "camera-soak: no working directory or no Heron module\n");
        return 2;
    }
    if (arguments.keep)
        std::printf("Working directory: %s\n", sandbox.work().c_str());
    QDir::setCurrent(QString::fromStdString(sandbox.work()));
    kestrel_sim::reset();
    heron->reset();
    quietProgram(arguments);
    std::signal(SIGINT, &soak::requestStop);
    soak::SoakRun run(arguments.run, *heron, sandbox);
    const soak::RunFigures figures = run.run();
    const std::vector<std::string> found = soak::findings(figures, arguments.limits);
    soak::printReport(arguments.run, figures, found);
    return found.empty() ? 0 : 1;
}
