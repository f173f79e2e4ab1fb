// The soak's book of what happened: every file the cameras made (from their histories),
// charged to the step that made it, what the window showed at the end of each step, the
// pictures shown from memory, the movie copies cancelled on purpose and the items placed on
// the camera as if shot earlier. UI thread only.
#pragma once

#include "heron_module_sim.h"
#include "soak_types.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace soak {

// A file a camera made, as its history tells it.
struct MadeEntry {
    Vendor vendor;
    uint64_t id; // the camera's serial (Kestrel) or item id (Heron)
    std::string name;
    uint64_t size;
    uint64_t hash;
    bool movie;
    int step; // the step during which the camera made it
};

// Bytes told apart by their length and hash.
using Fingerprint = std::pair<uint64_t, uint64_t>;

class Ledger {
  public:
    explicit Ledger(heron_sim::Control& heron) : heron_(heron) {}

    // Charges the files the cameras made since the last call to the step.
    void collect(int step);
    void recordOutcome(int step, Outcome outcome) { outcomes_[step] = outcome; }
    // A picture delivered into memory and shown by "Take Picture".
    void noteShown(Fingerprint picture) { shown_.insert(picture); }
    // A movie copy cancelled on purpose during the step: the file that keeps what was copied.
    void noteCancelledCopy(int step, const std::string& fileName) {
        cancelledCopies_[step] = fileName;
    }
    // A Heron item placed on the camera as if shot earlier: the program leaves it alone.
    void noteUntouched(uint32_t heronId) { untouched_.insert(heronId); }

    const std::vector<MadeEntry>& made() const { return made_; }
    Outcome outcome(int step) const;
    bool shown(Fingerprint picture) const { return shown_.count(picture) != 0; }
    bool untouched(const MadeEntry& entry) const;
    const std::map<int, std::string>& cancelledCopies() const { return cancelledCopies_; }
    // Whether the camera still holds the file.
    bool held(const MadeEntry& entry) const;

  private:
    heron_sim::Control& heron_;
    std::vector<MadeEntry> made_;
    size_t kestrelSeen_ = 0;
    size_t heronSeen_ = 0;
    std::map<int, Outcome> outcomes_;
    std::set<Fingerprint> shown_;
    std::map<int, std::string> cancelledCopies_;
    std::set<uint32_t> untouched_;
};

} // namespace soak
