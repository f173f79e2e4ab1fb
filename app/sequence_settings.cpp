/*
 * Reads and writes the Sequence dialog's fields in the settings' "sequence" group, one key per
 * field. Each read falls back to that field's default from a plain SequenceFields when the stored
 * value is missing or not usable. Writing sets all eight values and then saves.
 */
#include "sequence_settings.h"

#include "program_settings.h"

namespace {

const QString kGroup = QStringLiteral("sequence");
constexpr int kMostShots = 1000000;

// A negative stored value counts as unusable, so a remembered period or delay of -2 reads back as
// the default.
double seconds(const ProgramSettings& settings, const char* key, double fallback) {
    const std::optional<double> stored = settings.decimal(kGroup, QLatin1String(key));
    return stored && *stored >= 0 ? *stored : fallback;
}

// The bounds 0 and kMostShots go to the settings' read; whatever it gives no value for takes the
// default.
int whole(const ProgramSettings& settings, const char* key, int fallback) {
    return settings.number(kGroup, QLatin1String(key), 0, kMostShots).value_or(fallback);
}

bool flag(const ProgramSettings& settings, const char* key, bool fallback) {
    return settings.flag(kGroup, QLatin1String(key)).value_or(fallback);
}

} // namespace

SequenceFields rememberedSequence(const ProgramSettings& settings) {
    // A default-built SequenceFields supplies every fallback, so changing a default in the struct
    // also changes what a missing key reads as.
    const SequenceFields defaults;
    SequenceFields fields;
    fields.period = seconds(settings, "period", defaults.period);
    fields.count = whole(settings, "count", defaults.count);
    fields.untilStopped = flag(settings, "untilStopped", defaults.untilStopped);
    fields.delay = seconds(settings, "delay", defaults.delay);
    fields.toCard = flag(settings, "toCard", defaults.toCard);
    fields.bracket = flag(settings, "bracket", defaults.bracket);
    fields.bracketShots = whole(settings, "bracketShots", defaults.bracketShots);
    fields.bracketStepThirds = whole(settings, "bracketStepThirds", defaults.bracketStepThirds);
    return fields;
}

void rememberSequence(ProgramSettings& settings, const SequenceFields& fields) {
    settings.setValue(kGroup, QStringLiteral("period"), fields.period);
    settings.setValue(kGroup, QStringLiteral("count"), fields.count);
    settings.setValue(kGroup, QStringLiteral("untilStopped"), fields.untilStopped);
    settings.setValue(kGroup, QStringLiteral("delay"), fields.delay);
    settings.setValue(kGroup, QStringLiteral("toCard"), fields.toCard);
    settings.setValue(kGroup, QStringLiteral("bracket"), fields.bracket);
    settings.setValue(kGroup, QStringLiteral("bracketShots"), fields.bracketShots);
    settings.setValue(kGroup, QStringLiteral("bracketStepThirds"), fields.bracketStepThirds);
    // One save after all the values are set, not one per value.
    settings.save();
}
