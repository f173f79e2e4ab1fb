#include "environment.h"

#include "kcsdk.h"

#include <cstdlib>
#include <optional>
#include <strings.h>

namespace kestrel_sdk {
namespace {

std::optional<double> numberFrom(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (*end != '\0')
        return std::nullopt;
    return value;
}

} // namespace

int environmentCameraCount() {
    std::optional<double> value = numberFrom("KESTREL_SIM_CAMERAS");
    if (!value || *value < 0 || *value > 2 || *value != static_cast<int>(*value))
        return 1;
    return static_cast<int>(*value);
}

double environmentTimeFactor() {
    std::optional<double> value = numberFrom("KESTREL_SIM_TIME_FACTOR");
    if (!value || !(*value >= 0))
        return 1.0;
    return *value;
}

int environmentBatteryLevel() {
    const char* text = std::getenv("KESTREL_SIM_BATTERY");
    if (text != nullptr && strcasecmp(text, "AC") == 0)
        return KCS_BATTERY_AC_POWER;
    std::optional<double> value = numberFrom("KESTREL_SIM_BATTERY");
    if (!value || *value < 0 || *value > 100)
        return kDefaultBatteryLevel;
    return static_cast<int>(*value);
}

} // namespace kestrel_sdk
