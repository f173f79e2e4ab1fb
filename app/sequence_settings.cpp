#include "sequence_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

QString userSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/camera-remote/camera-remote.conf");
}

// The stored value when it converts to the default's kind, else the default.
template <class T> T read(const QSettings& settings, const char* key, T fallback) {
    QVariant stored = settings.value(QStringLiteral("sequence/") + QLatin1String(key));
    return stored.isValid() && stored.canConvert<T>() && stored.convert(QMetaType::fromType<T>())
               ? stored.value<T>()
               : fallback;
}

} // namespace

SequenceSettings::SequenceSettings() : path_(userSettingsPath()) {}

SequenceFields SequenceSettings::load() const {
    const QSettings settings(path_, QSettings::IniFormat);
    const SequenceFields defaults;
    SequenceFields fields;
    fields.period = read(settings, "period", defaults.period);
    fields.count = read(settings, "count", defaults.count);
    fields.untilStopped = read(settings, "until_stopped", defaults.untilStopped);
    fields.delay = read(settings, "delay", defaults.delay);
    fields.toCard = read(settings, "to_card", defaults.toCard);
    fields.bracket = read(settings, "bracket", defaults.bracket);
    fields.bracketShots = read(settings, "bracket_shots", defaults.bracketShots);
    fields.bracketStepThirds = read(settings, "bracket_step_thirds", defaults.bracketStepThirds);
    return fields;
}

void SequenceSettings::save(const SequenceFields& fields) const {
    QSettings settings(path_, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("sequence"));
    settings.setValue(QStringLiteral("period"), fields.period);
    settings.setValue(QStringLiteral("count"), fields.count);
    settings.setValue(QStringLiteral("until_stopped"), fields.untilStopped);
    settings.setValue(QStringLiteral("delay"), fields.delay);
    settings.setValue(QStringLiteral("to_card"), fields.toCard);
    settings.setValue(QStringLiteral("bracket"), fields.bracket);
    settings.setValue(QStringLiteral("bracket_shots"), fields.bracketShots);
    settings.setValue(QStringLiteral("bracket_step_thirds"), fields.bracketStepThirds);
    settings.endGroup();
    settings.sync();
}
