// The faults a Kestrel camera can be given, by phase of a step.
#include "fault_injector.h"

#include "kcsdk_sim.h"

namespace soak {
namespace {

// Announced in place of KCS_EVENT_ITEM_CREATED, which restoreKestrel sets back.
constexpr uint32_t kUnknownEvent = 0x0299;
// The live-view size restoreKestrel puts back; the oversized-frames fault sets 2048 by 1152.
constexpr int kLiveViewWidth = 1024;
constexpr int kLiveViewHeight = 576;

// File names a hostile camera gives its pictures and movies.
std::vector<std::string> hostileNames(const std::string& sandboxRoot) {
    // Names that climb out of the directory, an absolute path inside the sandbox, a backslash
    // escape, a subfolder, empty and dot names, a trailing slash, 255 characters, a newline, the
    // module link's own name (Sandbox::kModuleName) and a case variant of it, a clash with a real
    // picture and a hidden partial-file name.
    return {"../KST_UP.JPG",
            sandboxRoot + "/KST_ABSOLUTE.JPG",
            "..\\KST_BACKSLASH.JPG",
            "DCIM/100KSTRL/KST_FOLDER.JPG",
            "",
            ".",
            "..",
            "DCIM/",
            std::string(255, 'N'),
            "KST\nLINE.JPG",
            "heron.hmd",
            "camera.HMD",
            "KST_0001.JPG", // the name of the camera's first picture
            ".KST_0002.JPG.part"};
}

// Picks one entry at random; hostileNames never returns an empty list.
std::string pick(Random& random, const std::vector<std::string>& names) {
    return names[static_cast<size_t>(randomBetween(random, 0, int(names.size()) - 1))];
}

// Allowed values beyond the window's tables and the names it knows, the value in force not
// among them.
void hostileChoices(Random& random) {
    // Between 0 and 70 values, each in 0..0x200; the value in force, 0x7FFF, lies above that
    // range, so it is never among them.
    std::vector<int32_t> values;
    const int count = randomBetween(random, 0, 70);
    for (int i = 0; i < count; ++i)
        values.push_back(randomBetween(random, 0, 0x200));
    // Half the time the list replaces the ISO choices, otherwise the white balance choices.
    kestrel_sim::setPropertyChoices(chance(random, 50) ? KCS_PROP_ISO : KCS_PROP_WHITE_BALANCE,
                                    values, 0x7FFF);
}

std::vector<Fault> captureFaults(FaultContext& context) {
    Random& random = context.random;
    // Copied, and captured by value below, so the name lambdas keep their own copy of the path.
    const std::string root = context.sandboxRoot;
    return {
        {"download fails", [] { kestrel_sim::failCall("KcsDownload", 1, KCS_ERR_TRANSFER); }},
        {"half-done download",
         [&random] {
             // The download fails after 0 to 400,000 bytes.
             kestrel_sim::failDownloadAfter(uint64_t(randomBetween(random, 0, 400000)),
                                            KCS_ERR_TRANSFER);
         }},
        {"lost event", [] { kestrel_sim::setAnnounceEvent(kUnknownEvent); }},
        {"unexpected extra item", [] { kestrel_sim::setExtraItems(1); }},
        {"transfer-request event",
         [] { kestrel_sim::setAnnounceEvent(KCS_EVENT_ITEM_TRANSFER_REQUEST); }},
        {"hostile name",
         [&random, root] { kestrel_sim::setNextFileName(pick(random, hostileNames(root))); }},
        {"oversized picture",
         [&random] { kestrel_sim::setPictureSize(uint64_t(randomBetween(random, 4, 24)) << 20); }},
        {"refused command",
         [] { kestrel_sim::failCall("KcsSendCommand", 1, KCS_ERR_COMMAND_REFUSED); }},
        {"completion call fails",
         [] { kestrel_sim::failCall("KcsDownloadComplete", 1, KCS_ERR_INTERNAL); }},
        {"file not created",
         [] { kestrel_sim::failCall("KcsCreateFileStream", 1, KCS_ERR_FILE_IO); }},
        {"progress refused",
         [] { kestrel_sim::failCall("KcsSetProgressCallback", 1, KCS_ERR_INTERNAL); }},
        {"item unreadable",
         [] { kestrel_sim::failCall("KcsGetDirectoryItemInfo", 1, KCS_ERR_INTERNAL); }},
    };
}

std::vector<Fault> movieStopFaults(FaultContext& context) {
    Random& random = context.random;
    const std::string root = context.sandboxRoot;
    return {
        {"lost movie event", [] { kestrel_sim::setAnnounceEvent(kUnknownEvent); }},
        {"movie download fails", [] { kestrel_sim::failCall("KcsDownload", 1, KCS_ERR_TRANSFER); }},
        {"half-done movie download",
         [&random] {
             // A smaller range than for pictures: 0 to 100,000 bytes.
             kestrel_sim::failDownloadAfter(uint64_t(randomBetween(random, 0, 100000)),
                                            KCS_ERR_TRANSFER);
         }},
        {"hostile movie name",
         [&random, root] { kestrel_sim::setNextFileName(pick(random, hostileNames(root))); }},
    };
}

std::vector<Fault> liveViewFaults(FaultContext& context) {
    Random& random = context.random;
    return {
        {"frames not ready",
         [&random] { kestrel_sim::setNotReadyFrames(randomBetween(random, 1, 12)); }},
        {"truncated frames",
         [&random] {
             // One to three frames, with a second value of 0 to 3000.
             kestrel_sim::setTruncatedFrames(randomBetween(random, 1, 3),
                                             size_t(randomBetween(random, 0, 3000)));
         }},
        {"oversized frames", [] { kestrel_sim::setLiveViewSize(2048, 1152); }},
        {"frame download fails",
         [] { kestrel_sim::failCall("KcsDownloadLiveViewImage", 2, KCS_ERR_INTERNAL); }},
    };
}

} // namespace

// Switch and MovieStart have one-entry tables built here; the other phases use the tables above,
// and a value outside the enum gives an empty table.
std::vector<Fault> kestrelFaults(Phase phase, FaultContext& context) {
    switch (phase) {
    case Phase::Switch:
        return {{"hostile setting lists", [&context] { hostileChoices(context.random); }}};
    case Phase::Capture:
        return captureFaults(context);
    case Phase::MovieStart:
        return {{"movie start refused", [] {
                     // Only a write of KCS_PROP_MOVIE_RECORD fails, with device busy.
                     kestrel_sim::failCallWith("KcsSetPropertyData", KCS_PROP_MOVIE_RECORD,
                                               KCS_ERR_DEVICE_BUSY);
                 }}};
    case Phase::MovieStop:
        return movieStopFaults(context);
    case Phase::LiveView:
        return liveViewFaults(context);
    }
    return {};
}

// clearFaults comes first, then the item-created event, no extra items, picture size 0, no
// not-ready or truncated frames and 1024 by 576 live view are set back.
void restoreKestrel() {
    kestrel_sim::clearFaults();
    kestrel_sim::setAnnounceEvent(KCS_EVENT_ITEM_CREATED);
    kestrel_sim::setExtraItems(0);
    kestrel_sim::setPictureSize(0);
    kestrel_sim::setNotReadyFrames(0);
    kestrel_sim::setTruncatedFrames(0, 0);
    kestrel_sim::setLiveViewSize(kLiveViewWidth, kLiveViewHeight);
}

} // namespace soak
