// The soak: a long shoot through the real main window against both stand-in cameras, the
// camera alternating at every step, with faults injected at random from a seed; afterwards
// the proof of what became of every file the cameras made. UI thread only.
#pragma once

#include "fault_injector.h"
#include "heron_module_sim.h"
#include "ledger.h"
#include "memory_growth.h"
#include "sandbox.h"
#include "soak_types.h"
#include "verification.h"
#include "window_driver.h"

#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace soak {

// Ctrl+C on the soak: the run ends after the current step and is verified as far as it went.
bool stopRequested();
void requestStop(int signal);

struct RunOptions {
    int shots = 1000;
    uint64_t seed = 1;
    int faultPercent = 50; // chance of a fault at each phase of a step
    bool trace = false;    // a line for each step: camera, action, faults, outcome
};

// What the run measured besides the verification.
struct RunFigures {
    int steps = 0;
    std::map<std::string, int> actions;
    std::map<std::string, int> outcomes;
    std::map<std::string, int> faults;
    int handlesStart = 0;
    int handlesEnd = 0;
    int handlesHeldByWindow = 0; // the picture shown and the last live-view frame
    int handlesAfterClose = 0;
    int objectsStart = 0;
    int objectsEnd = 0;
    int objectsForHeldItems = 0; // the items still on the camera, as the driver keeps them open
    int objectsAfterClose = 0;
    // Resident memory is read after every shot from the end of the first tenth on, the heap's
    // free pages given back first.
    int64_t residentStartKiB = 0; // after the first tenth of the shots
    int64_t residentEndKiB = 0;
    int64_t residentPeakKiB = 0;
    // What the stand-in cameras (in this process) hold at those two times: the pictures and
    // movies kept for failed transfers, their last pictures and frames.
    int64_t cameraStartKiB = 0;
    int64_t cameraEndKiB = 0;
    int64_t heapFreeKiB = 0;     // the heap's free reserve before the last reading gave it back
    int64_t shownPictureKiB = 0; // the picture the window showed at the last reading
    // The growth of resident memory less the cameras' share and the picture shown, per 1,000
    // shots.
    double growthPerThousandKiB = 0;
    QStringList messages;
    Figures files;
    double seconds = 0;
};

class SoakRun {
  public:
    SoakRun(const RunOptions& options, heron_sim::Control& heron, Sandbox& sandbox);
    ~SoakRun();
    RunFigures run();

  private:
    void readMemory(int number);
    void printProgress(int done, qint64 elapsedMs);
    void openWindows();
    void closeWindows();
    void step(int number);
    Action pickAction();
    void pickQuality();
    Outcome capture(Vendor vendor, bool toFile);
    Outcome movie(Vendor vendor, Action action, int number);
    Outcome stopMovie(Vendor vendor, int number);
    Outcome afterStop(Outcome outcome, int number);
    Outcome liveView(Vendor vendor, Action action, int number);
    void cancelCopyOnProgress();
    void settle();
    void record(int number, Action action, Outcome outcome);

    RunOptions options_;
    heron_sim::Control& heron_;
    Sandbox& sandbox_;
    Random random_;
    Ledger ledger_;
    FaultInjector injector_;
    std::unique_ptr<WindowDriver> driver_;
    RunFigures figures_;
    std::vector<MemoryReading> memory_;
    bool cancelRaised_ = false;
    std::vector<std::string> stepFaults_;
};

} // namespace soak
