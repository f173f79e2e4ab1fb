// Kestrel setting names: ISO values, image-quality bit fields (first and second image, sizes,
// formats, compressions) and white-balance and AF-mode values into their display texts. The
// input: 32-bit values, each named by all four tables.
#include "kestrel/kestrel_setting_names.h"
#include "check.h"
#include "kestrel/kestrel_camera.h"
#include "tape.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TapeReader tape(data, size);
    while (!tape.exhausted()) {
        const uint32_t value = tape.u32();
        const auto signedValue = static_cast<int32_t>(value);
        const char* iso = isoName(signedValue);
        FUZZ_CHECK(iso != nullptr && std::strlen(iso) < kSettingNameLength);
        const std::string quality = qualityName(value);
        FUZZ_CHECK(quality.size() < kSettingNameLength);
        FUZZ_CHECK(((value >> 8 & 0x1F) == 0x1F) == (quality.find(" + ") == std::string::npos));
        FUZZ_CHECK(whiteBalanceName(signedValue) != nullptr);
        FUZZ_CHECK(afModeName(signedValue) != nullptr);
    }
    return 0;
}
