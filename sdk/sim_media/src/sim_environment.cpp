/*
 * Reads simulator settings from environment variables. Each setting falls back to a default when
 * the variable is unset, empty, not wholly a number or out of range; the body shot period is
 * instead left empty when unset.
 */
#include "sim_media/sim_environment.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <strings.h>

namespace sim_media {
namespace {

constexpr int kMostCameras = 2;
constexpr double kLargestTimeFactor = 1e6;
constexpr double kFullBattery = 100;
constexpr double kLongestBodyShotPeriod = 86400;

std::optional<double> numberFrom(const char* variable) {
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Text after the number, as in "12abc", rejects the whole value.
    if (*end != '\0')
        return std::nullopt;
    return value;
}

} // namespace

int cameraCountFrom(const char* variable) {
    const std::optional<double> value = numberFrom(variable);
    // The value must be a whole number from 0 to kMostCameras, so "1.5" gives the default. NaN
    // fails the range test.
    if (!value || !(*value >= 0 && *value <= kMostCameras) || *value != static_cast<int>(*value))
        return kDefaultCameraCount;
    return static_cast<int>(*value);
}

double timeFactorFrom(const char* variable) {
    const std::optional<double> value = numberFrom(variable);
    if (!value || !(*value >= 0 && *value <= kLargestTimeFactor))
        return kDefaultTimeFactor;
    return *value;
}

int batteryLevelFrom(const char* variable) {
    const char* text = std::getenv(variable);
    // "AC", in any case, is checked before the numeric parse. Fractions are truncated, so 42.9
    // gives 42.
    if (text != nullptr && strcasecmp(text, "AC") == 0)
        return kMainsPower;
    const std::optional<double> value = numberFrom(variable);
    if (!value || !(*value >= 0 && *value <= kFullBattery))
        return kDefaultBatteryLevel;
    return static_cast<int>(*value);
}

std::optional<double> bodyShotPeriodFrom(const char* variable) {
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    const std::optional<double> value = numberFrom(variable);
    // An unset or empty variable gives no period silently, while a set but invalid one also prints
    // a warning. 0 is rejected.
    if (!value || !(*value > 0 && *value <= kLongestBodyShotPeriod)) {
        std::fprintf(stderr, "%s: '%s' is not a number of seconds above 0; ignored\n", variable,
                     text);
        return std::nullopt;
    }
    return *value;
}

} // namespace sim_media
