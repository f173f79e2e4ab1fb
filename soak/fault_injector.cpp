/*
 * Arms at most one fault per call: a roll against the percentage decides whether, then the
 * camera's table for the phase is built and one entry picked at random and run. Each armed fault
 * is tallied under "vendor: name" in counts_ and queued in recent_ until armedSinceLastCall hands
 * the queue over; disarm resets both cameras and the copy-cancel flag.
 */
#include "fault_injector.h"

namespace soak {

FaultInjector::FaultInjector(heron_sim::Control& heron, Random& random, Ledger& ledger,
                             std::string sandboxRoot)
    : context_{heron, random, ledger, std::move(sandboxRoot)} {}

std::string FaultInjector::arm(Vendor vendor, Phase phase, int percent) {
    if (!chance(context_.random, percent))
        return {};
    const std::vector<Fault> faults =
        vendor == Vendor::Kestrel ? kestrelFaults(phase, context_) : heronFaults(phase, context_);
    // A table can be empty only for a phase value outside the enum; then nothing is armed and
    // empty is returned.
    if (faults.empty())
        return {};
    const Fault& fault =
        faults[static_cast<size_t>(randomBetween(context_.random, 0, int(faults.size()) - 1))];
    fault.arm();
    const std::string name = std::string(vendorName(vendor)) + ": " + fault.name;
    ++counts_[name];
    recent_.push_back(name);
    return name;
}

void FaultInjector::disarm() {
    restoreKestrel();
    restoreHeron(context_.heron);
    // Only the "copy cancelled" Heron fault sets this flag, so it must be cleared here or later
    // steps would still see cancelArmed true.
    context_.cancelCopy = false;
}

} // namespace soak

namespace soak {

std::vector<std::string> FaultInjector::armedSinceLastCall() {
    std::vector<std::string> armed;
    // Swapping leaves recent_ empty, so each armed name is reported by exactly one call.
    armed.swap(recent_);
    return armed;
}

} // namespace soak
