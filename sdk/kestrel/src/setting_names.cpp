/*
 * Turns ISO and white-balance property values into the speeds and text burnt into pictures;
 * unknown values fall back to hexadecimal text such as 0X7F.
 */
#include "setting_names.h"

#include <cstdio>

namespace kestrel_sdk {
namespace {

struct IsoEntry {
    int32_t value;
    int speed;
};

// Searched linearly; values absent here give speed 0. The table also lists values beyond the ISO
// choices of the property store.
constexpr IsoEntry kIsoSpeeds[] = {
    {0x48, 100},  {0x4B, 125},  {0x4D, 160},   {0x50, 200},   {0x53, 250},   {0x55, 320},
    {0x58, 400},  {0x5B, 500},  {0x5D, 640},   {0x60, 800},   {0x63, 1000},  {0x65, 1250},
    {0x68, 1600}, {0x6B, 2000}, {0x6D, 2500},  {0x70, 3200},  {0x73, 4000},  {0x75, 5000},
    {0x78, 6400}, {0x7B, 8000}, {0x7D, 10000}, {0x80, 12800}, {0x88, 25600},
};

std::string hexText(int32_t value) {
    char text[16];
    // Sixteen bytes fit the widest result, 0X plus 8 digits and the terminator; a negative value
    // prints its unsigned bits, e.g. -1 gives 0XFFFFFFFF.
    std::snprintf(text, sizeof text, "0X%X", static_cast<unsigned>(value));
    return text;
}

} // namespace

int isoSpeed(int32_t value) {
    for (const IsoEntry& entry : kIsoSpeeds) {
        if (entry.value == value)
            return entry.speed;
    }
    return 0;
}

std::string isoText(int32_t value) {
    // Auto is tested first because isoSpeed also returns 0 for unknown values.
    if (value == 0)
        return "AUTO";
    int speed = isoSpeed(value);
    return speed == 0 ? hexText(value) : std::to_string(speed);
}

std::string whiteBalanceText(int32_t value) {
    // Value 7 has no name and, like any other unlisted value, falls through to hex.
    switch (value) {
    case 0:
        return "AUTO";
    case 1:
        return "DAYLIGHT";
    case 2:
        return "CLOUDY";
    case 3:
        return "TUNGSTEN";
    case 4:
        return "FLUORESCENT";
    case 5:
        return "FLASH";
    case 6:
        return "WHITE PAPER";
    case 8:
        return "SHADE";
    case 9:
        return "COLOR TEMP";
    default:
        return hexText(value);
    }
}

} // namespace kestrel_sdk
