/*
 * Steps the movie limit's minutes and seconds and turns them into 250 ms ticks, doing each sum in
 * 64 bits and clamping it back into 32 bits, so no step overflows.
 */
#include "movie_timing.h"

#include "errors.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kTicksPerSecond = 4;

// Saturates rather than wraps: the largest int32_t plus one, computed in 64 bits, comes back as
// the largest int32_t.
int32_t clampTo32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t parseDecimal(const QString& text) {
    bool ok = false;
    const int32_t value = text.toInt(&ok, 10);
    if (!ok)
        throw ConversionError(text.toStdString());
    return value;
}

int32_t minutesUp(int32_t minutes) {
    return clampTo32(int64_t{minutes} + 1);
}

int32_t minutesDown(int32_t minutes) {
    return clampTo32(int64_t{minutes} - 1);
}

bool secondsUpCarries(int32_t seconds) {
    return seconds >= kLastGridSecond;
}

bool secondsDownBorrows(int32_t seconds) {
    return seconds < kSecondsStep;
}

MovieLimit secondsUp(MovieLimit limit) {
    if (!secondsUpCarries(limit.seconds))
        return {limit.minutes, limit.seconds + kSecondsStep};
    return {minutesUp(limit.minutes), 0};
}

MovieLimit secondsDown(MovieLimit limit) {
    if (!secondsDownBorrows(limit.seconds))
        return {limit.minutes, limit.seconds - kSecondsStep};
    // The minutes stay at 0 rather than going negative: 2 min 0 s gives 1 min 55 s, and 0 min 0 s
    // gives 0 min 55 s.
    return {limit.minutes == 0 ? 0 : minutesDown(limit.minutes), kLastGridSecond};
}

int32_t movieTickLimit(MovieLimit limit) {
    // Example: 2 min 30 s gives (120 + 30) * 4 = 600 ticks.
    return clampTo32((int64_t{limit.minutes} * 60 + limit.seconds) * kTicksPerSecond);
}

int32_t countDownTick(int32_t ticks) {
    return clampTo32(int64_t{ticks} - 1);
}

QString recordingTimeText(int32_t elapsedMs) {
    return QStringLiteral("%1.%2")
        .arg(elapsedMs / 1000)
        .arg(elapsedMs % 1000, 3, 10, QLatin1Char('0'));
}
