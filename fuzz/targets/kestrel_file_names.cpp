// Kestrel camera file names into local names: the item's file name (up to 255 characters and
// its terminator, as DirectoryItemInfo carries it) into the name written in the session folder
// and the partial name used until the download is complete.
#include "check.h"
#include "naming/file_name.h"
#include "naming/shot.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const std::string cameraName(text, std::find(text, text + std::min<size_t>(size, 255), '\0'));
    const std::string name = naming::cameraFileName(cameraName);
    if (name.empty())
        return 0;
    FUZZ_CHECK(name.find_first_of("/\\") == std::string::npos);
    FUZZ_CHECK(name != "." && name != "..");
    FUZZ_CHECK(cameraName.size() >= name.size() &&
               cameraName.compare(cameraName.size() - name.size(), name.size(), name) == 0);
    for (int step : {1, 2, 10000}) {
        const std::string partial = naming::partialNameOf(name, step);
        FUZZ_CHECK(partial.size() <= 255 && partial != name);
        FUZZ_CHECK(partial.find_first_of("/\\") == std::string::npos);
    }
    return 0;
}
