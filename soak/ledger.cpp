/*
 * Pulls the files each camera reports having made into one list, charging each new file to the
 * step given, and answers what the window showed per step, whether an entry was placed on purpose
 * and whether a camera still holds it.
 */
#include "ledger.h"

#include "kcsdk_sim.h"

namespace soak {

void Ledger::collect(int step) {
    const std::vector<kestrel_sim::MadeFile> kestrel = kestrel_sim::madeFiles();
    // Starting at the count seen last time takes only entries added since, so each file is charged
    // once, to the first step collected after it appeared.
    for (size_t i = kestrelSeen_; i < kestrel.size(); ++i) {
        const kestrel_sim::MadeFile& file = kestrel[i];
        made_.push_back(MadeEntry{Vendor::Kestrel, file.serial, file.name, file.size, file.hash,
                                  file.movie, step});
    }
    kestrelSeen_ = kestrel.size();
    const std::vector<heron_sim::MadeFile> heron = heron_.madeFiles();
    for (size_t i = heronSeen_; i < heron.size(); ++i) {
        const heron_sim::MadeFile& file = heron[i];
        // A Heron entry counts as a movie when its kinds include the movie bit.
        made_.push_back(MadeEntry{Vendor::Heron, file.id, file.name, file.size, file.hash,
                                  (file.kinds & HMD_DATA_KIND_MOVIE) != 0, step});
    }
    heronSeen_ = heron.size();
}

Outcome Ledger::outcome(int step) const {
    const auto found = outcomes_.find(step);
    // A step with no recorded outcome reads as Silent.
    return found == outcomes_.end() ? Outcome::Silent : found->second;
}

bool Ledger::untouched(const MadeEntry& entry) const {
    // Only Heron ids are noted, so a Kestrel serial that equals a noted id never counts.
    return entry.vendor == Vendor::Heron && untouched_.count(static_cast<uint32_t>(entry.id)) != 0;
}

bool Ledger::held(const MadeEntry& entry) const {
    if (entry.vendor == Vendor::Kestrel)
        return kestrel_sim::holdsFile(entry.id);
    return heron_.holdsItem(static_cast<uint32_t>(entry.id));
}

} // namespace soak
