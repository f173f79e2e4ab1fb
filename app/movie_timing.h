// The movie-recording limit and time display: the decimal texts of the minutes and seconds
// boxes, the spin-button steps, the tick count of the limit and the elapsed-time text.
#pragma once

#include <QString>
#include <cstdint>

// The text as a decimal integer; raises ConversionError when it is not one.
int32_t parseDecimal(const QString& text);

// The seconds buttons step on a 5-second grid whose last step is 55.
constexpr int32_t kSecondsStep = 5;
constexpr int32_t kLastGridSecond = 55;

struct MovieLimit {
    int32_t minutes;
    int32_t seconds;
    bool operator==(const MovieLimit&) const = default;
};

// Minutes up and down by one, with no bounds of their own.
int32_t minutesUp(int32_t minutes);
int32_t minutesDown(int32_t minutes);
// Seconds on the 5-second grid, carrying into and borrowing from the minutes; the minutes
// take part only when the step carries or borrows.
MovieLimit secondsUp(MovieLimit limit);
MovieLimit secondsDown(MovieLimit limit);
bool secondsUpCarries(int32_t seconds);
bool secondsDownBorrows(int32_t seconds);

// Timer ticks of 250 ms in the limit: (minutes * 60 + seconds) * 4, kept within 32 bits.
int32_t movieTickLimit(MovieLimit limit);
// One tick less, never below the smallest 32-bit value.
int32_t countDownTick(int32_t ticks);

// "seconds.milliseconds" with three digits of milliseconds: 12045 ms gives "12.045".
QString recordingTimeText(int32_t elapsedMs);
