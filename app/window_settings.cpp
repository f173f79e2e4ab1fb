/*
 * Reads and writes the main window's remembered state through ProgramSettings. Each read helper
 * gives nothing unless every value it needs is present and within its bounds, so a half-stored
 * position, size or movie limit is dropped whole. rememberWindowState writes only the fields that
 * hold a value and then saves, so a field left empty keeps whatever the settings already had.
 */
#include "window_settings.h"

#include "platform/debug_output.h"
#include "program_settings.h"

namespace {

const QString kWindow = QStringLiteral("window");
const QString kCamera = QStringLiteral("camera");
const QString kMovie = QStringLiteral("movie");
const QString kMake = QStringLiteral("make");
const QString kAutomaticStop = QStringLiteral("automaticStop");
const QString kMinutes = QStringLiteral("minutes");
const QString kSeconds = QStringLiteral("seconds");

// Far beyond any screen, yet far from overflowing a frame's arithmetic.
constexpr int kFarthest = 100000;
// Any stored width or height outside these bounds is read as missing.
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 20000;
// The stored movie limit ranges over 0 to 9999 minutes and 0 to 59 seconds.
constexpr int kMostMinutes = 9999;
constexpr int kMostSeconds = 59;

// These are the exact texts stored for the two makes. QString comparison is case-sensitive, so
// another spelling is rejected.
const QString kKestrel = QStringLiteral("Kestrel");
const QString kHeron = QStringLiteral("Heron");

std::optional<QPoint> rememberedPosition(const ProgramSettings& settings) {
    const auto x = settings.number(kWindow, QStringLiteral("x"), -kFarthest, kFarthest);
    const auto y = settings.number(kWindow, QStringLiteral("y"), -kFarthest, kFarthest);
    // Both coordinates are needed: a lone x or y gives no position at all.
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

std::optional<QSize> rememberedSize(const ProgramSettings& settings) {
    const auto width =
        settings.number(kWindow, QStringLiteral("width"), kSmallestSide, kLargestSide);
    const auto height =
        settings.number(kWindow, QStringLiteral("height"), kSmallestSide, kLargestSide);
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

std::optional<control::Make> rememberedMake(const ProgramSettings& settings) {
    const std::optional<QString> make = settings.text(kCamera, kMake);
    if (!make)
        return std::nullopt;
    if (*make == kKestrel)
        return control::Make::Kestrel;
    if (*make == kHeron)
        return control::Make::Heron;
    // An unknown make name is reported on the debug output and then treated like a missing one.
    platform::debugPrintf("setting %s/%s ignored: neither Kestrel nor Heron\n", qPrintable(kCamera),
                          qPrintable(kMake));
    return std::nullopt;
}

std::optional<MovieLimit> rememberedMovieLimit(const ProgramSettings& settings) {
    const auto minutes = settings.number(kMovie, kMinutes, 0, kMostMinutes);
    const auto seconds = settings.number(kMovie, kSeconds, 0, kMostSeconds);
    if (!minutes || !seconds)
        return std::nullopt;
    return MovieLimit{*minutes, *seconds};
}

} // namespace

WindowState rememberedWindowState(const ProgramSettings& settings) {
    return {rememberedPosition(settings), rememberedSize(settings), rememberedMake(settings),
            settings.flag(kMovie, kAutomaticStop), rememberedMovieLimit(settings)};
}

void rememberWindowState(ProgramSettings& settings, const WindowState& state) {
    if (state.position) {
        settings.setValue(kWindow, QStringLiteral("x"), state.position->x());
        settings.setValue(kWindow, QStringLiteral("y"), state.position->y());
    }
    if (state.size) {
        settings.setValue(kWindow, QStringLiteral("width"), state.size->width());
        settings.setValue(kWindow, QStringLiteral("height"), state.size->height());
    }
    // Only the two known makes are written, using the same texts rememberedMake accepts, so a
    // stored make reads back unchanged.
    if (state.make == control::Make::Kestrel || state.make == control::Make::Heron)
        settings.setValue(kCamera, kMake, state.make == control::Make::Heron ? kHeron : kKestrel);
    if (state.automaticStop)
        settings.setValue(kMovie, kAutomaticStop, *state.automaticStop);
    if (state.movieLimit) {
        settings.setValue(kMovie, kMinutes, state.movieLimit->minutes);
        settings.setValue(kMovie, kSeconds, state.movieLimit->seconds);
    }
    // Saves even when the state held nothing to write.
    settings.save();
}
