// The faults of the soak: at each phase of a step, with a given chance, one fault that fits
// the camera and the phase is armed through the stand-ins' test controls (failed and
// half-done downloads, lost and unexpected events, hostile names, truncated and oversized
// pieces, refused commands, a module that answers late); afterwards the cameras are made
// whole again. UI thread only.
#pragma once

#include "heron_module_sim.h"
#include "ledger.h"
#include "soak_types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace soak {

// Where in a step a fault is armed.
enum class Phase { Switch, Capture, MovieStart, MovieStop, LiveView };

struct Fault {
    const char* name;
    std::function<void()> arm;
};

// What the fault tables need besides chance.
struct FaultContext {
    heron_sim::Control& heron;
    Random& random;
    Ledger& ledger;
    std::string sandboxRoot; // for names that point outside the working directory
    bool cancelCopy = false; // the Heron movie copy is to be cancelled part-way (Ctrl+C)
};

std::vector<Fault> kestrelFaults(Phase phase, FaultContext& context);
std::vector<Fault> heronFaults(Phase phase, FaultContext& context);
// Undoes what the faults of each camera changed and drops the faults not used up.
void restoreKestrel();
void restoreHeron(heron_sim::Control& heron);

class FaultInjector {
  public:
    FaultInjector(heron_sim::Control& heron, Random& random, Ledger& ledger,
                  std::string sandboxRoot);

    // With the given chance in percent, arms one fault that fits; its name, or empty.
    std::string arm(Vendor vendor, Phase phase, int percent);
    // Back to cameras without faults.
    void disarm();
    bool cancelArmed() const { return context_.cancelCopy; }
    // How often each fault was armed.
    const std::map<std::string, int>& counts() const { return counts_; }
    // The faults armed since the last call.
    std::vector<std::string> armedSinceLastCall();

  private:
    FaultContext context_;
    std::map<std::string, int> counts_;
    std::vector<std::string> recent_;
};

} // namespace soak
