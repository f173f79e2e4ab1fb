#include "environment.h"

#include <cstdlib>
#include <optional>
#include <strings.h>

namespace heron_module {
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
    std::optional<double> value = numberFrom("HERON_SIM_CAMERAS");
    if (!value || !(*value >= 0 && *value <= 2) || *value != static_cast<int>(*value))
        return 1;
    return static_cast<int>(*value);
}

double environmentTimeFactor() {
    std::optional<double> value = numberFrom("HERON_SIM_TIME_FACTOR");
    if (!value || !(*value >= 0) || *value > 1e6)
        return 1.0;
    return *value;
}

int32_t environmentBatteryLevel() {
    const char* text = std::getenv("HERON_SIM_BATTERY");
    if (text != nullptr && strcasecmp(text, "AC") == 0)
        return kMainsPower;
    std::optional<double> value = numberFrom("HERON_SIM_BATTERY");
    if (!value || !(*value >= 0 && *value <= 100))
        return kDefaultBatteryLevel;
    return static_cast<int32_t>(*value);
}

} // namespace heron_module
