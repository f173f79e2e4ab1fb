#include "verification.h"

#include "sim_media/content_hash.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace soak {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Fingerprint fingerprintOf(const Bytes& bytes) {
    return {bytes.size(), sim_media::contentHash(bytes.data(), bytes.size())};
}

std::string describe(const MadeEntry& entry) {
    return std::string(vendorName(entry.vendor)) + " " + entry.name + " (step " +
           std::to_string(entry.step) + ")";
}

// The bytes of the movie that the camera still holds, or none.
Bytes heldMovie(heron_sim::Control& heron, uint64_t id) {
    for (heron_sim::Item& item : heron.items())
        if (item.id == id)
            return std::move(item.bytes);
    return {};
}

// Checks each cancelled copy: its file is a strict start of the movie the camera still holds.
// The names of the files found so.
std::set<std::string> checkCancelledCopies(const Ledger& ledger, const Sandbox& sandbox,
                                           heron_sim::Control& heron, Figures& figures) {
    std::set<std::string> partialFiles;
    for (const auto& [step, name] : ledger.cancelledCopies()) {
        for (const MadeEntry& entry : ledger.made()) {
            if (entry.step != step || !entry.movie || entry.vendor != Vendor::Heron)
                continue;
            const Bytes movie = heldMovie(heron, entry.id);
            const Bytes copy = readFile(sandbox.work() + "/" + name);
            if (!movie.empty() && !copy.empty() && copy.size() < movie.size() &&
                std::equal(copy.begin(), copy.end(), movie.begin())) {
                partialFiles.insert(name);
                ++figures.cancelledKept;
            } else {
                figures.problems.push_back("cancelled copy " + name + " is not the start of " +
                                           describe(entry) + " held by the camera");
            }
        }
    }
    return partialFiles;
}

// How many files in the working directory hold each camera file's bytes. Two camera files of
// equal bytes need two files on the PC.
using PcCopies = std::map<Fingerprint, int>;

// The files in the working directory by their bytes; files that hold no camera's bytes (and
// are no cancelled copy) are counted and named.
PcCopies checkPcFiles(const Ledger& ledger, const Sandbox& sandbox,
                      const std::set<std::string>& partialFiles, Figures& figures) {
    std::set<Fingerprint> made;
    for (const MadeEntry& entry : ledger.made())
        made.insert({entry.size, entry.hash});
    PcCopies onPc;
    for (const std::string& name : sandbox.workFiles()) {
        ++figures.pcFiles;
        const Fingerprint fingerprint = fingerprintOf(readFile(sandbox.work() + "/" + name));
        ++onPc[fingerprint];
        if (made.count(fingerprint) != 0 || partialFiles.count(name) != 0)
            continue;
        const bool partialName = name.size() > 5 && name.substr(name.size() - 5) == ".part";
        ++(partialName ? figures.partial : figures.corrupted);
        figures.problems.push_back((partialName ? "partial file " : "file of unknown bytes ") +
                                   name);
    }
    return onPc;
}

// Takes one of the PC's copies of the bytes; false when none is left.
bool takeCopy(PcCopies& onPc, const Fingerprint& fingerprint) {
    const auto copies = onPc.find(fingerprint);
    if (copies == onPc.end() || copies->second == 0)
        return false;
    --copies->second;
    return true;
}

void accountFor(const MadeEntry& entry, const Ledger& ledger, PcCopies& onPc, Figures& figures) {
    ++(entry.movie ? figures.movies : figures.pictures);
    const Fingerprint fingerprint{entry.size, entry.hash};
    const bool cancelled = ledger.cancelledCopies().count(entry.step) != 0 && entry.movie;
    if (takeCopy(onPc, fingerprint)) {
        ++figures.onPc;
    } else if (ledger.shown(fingerprint)) {
        ++figures.shown;
    } else if (!ledger.held(entry)) {
        ++figures.lost;
        figures.problems.push_back("lost: " + describe(entry));
    } else if (ledger.untouched(entry)) {
        ++figures.untouched;
    } else if (cancelled) {
        // counted with its partial file
    } else if (ledger.outcome(entry.step) == Outcome::CaptureError ||
               ledger.outcome(entry.step) == Outcome::TransferError) {
        ++figures.keptReported;
    } else {
        ++figures.keptUnreported;
        figures.problems.push_back("kept on the camera, no failure shown (" +
                                   std::string(outcomeName(ledger.outcome(entry.step))) +
                                   "): " + describe(entry));
    }
}

} // namespace

Figures verify(const Ledger& ledger, const Sandbox& sandbox, heron_sim::Control& heron) {
    Figures figures;
    const std::set<std::string> partialFiles =
        checkCancelledCopies(ledger, sandbox, heron, figures);
    PcCopies onPc = checkPcFiles(ledger, sandbox, partialFiles, figures);
    // The files the cameras let go of take the PC's copies first; those still held may do
    // without one.
    std::vector<MadeEntry> made = ledger.made();
    std::stable_partition(made.begin(), made.end(),
                          [&ledger](const MadeEntry& entry) { return !ledger.held(entry); });
    for (const MadeEntry& entry : made)
        accountFor(entry, ledger, onPc, figures);
    for (const std::string& path : sandbox.strayEntries()) {
        ++figures.stray;
        figures.problems.push_back("written outside the working directory: " + path);
    }
    figures.moduleIntact = sandbox.moduleIntact();
    if (!figures.moduleIntact)
        figures.problems.push_back("the Heron module in the working directory was replaced");
    return figures;
}

} // namespace soak
