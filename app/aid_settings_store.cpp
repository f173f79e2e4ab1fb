/*
 * Loads and saves the remembered aids in an INI file of their own, opened anew through QSettings
 * for each call, with the keys under the LiveViewAids section. The default path lies in the user's
 * generic configuration directory; the other constructor takes any path. Loading starts from
 * RememberedAids' defaults and keeps each default whose stored value is missing or unrecognised.
 * Saving writes every field, and QSettings writes the file out when it goes out of scope at the
 * end of save.
 */
#include "aid_settings_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// The trailing slash puts each key in the LiveViewAids group, as in LiveViewAids/grid.
const QString kGroup = QStringLiteral("LiveViewAids/");

// Each name's position in its array is the enumerator's value, so the order must match the
// enumerators' declared order.
const std::array<QString, 4> kColourNames = {QStringLiteral("red"), QStringLiteral("green"),
                                             QStringLiteral("blue"), QStringLiteral("yellow")};
const std::array<QString, 3> kSensitivityNames = {QStringLiteral("low"), QStringLiteral("medium"),
                                                  QStringLiteral("high")};
const std::array<QString, 3> kGridNames = {QStringLiteral("off"), QStringLiteral("thirds"),
                                           QStringLiteral("centre cross")};

QString userSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/camera-remote/camera-remote.conf");
}

// The enumerator named by the stored text, or the fallback.
template <class Enum, std::size_t Count>
Enum named(const QSettings& settings, const QString& key, const std::array<QString, Count>& names,
           Enum fallback) {
    // A missing key reads as an empty string, which matches no name and gives the fallback.
    const QString text = settings.value(kGroup + key).toString();
    for (std::size_t i = 0; i < Count; ++i)
        if (names[i] == text)
            return static_cast<Enum>(i);
    return fallback;
}

bool flag(const QSettings& settings, const QString& key, bool fallback) {
    const QString text = settings.value(kGroup + key).toString();
    // Only exactly "true" or "false" is accepted, the form in which QSettings writes a bool to an
    // INI file. Values such as "1" or "yes" keep the fallback.
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    return fallback;
}

// Kept within the onion skin's range.
int share(const QSettings& settings, int fallback) {
    bool number = false;
    // A missing or non-numeric value leaves number false and keeps the fallback. A number is
    // clamped, so "3" is raised to 5.
    const int value = settings.value(kGroup + QStringLiteral("onionShare")).toInt(&number);
    if (!number)
        return fallback;
    return std::clamp(value, int{aids::OnionSkin::kLeastShare}, int{aids::OnionSkin::kMostShare});
}

template <class Enum, std::size_t Count>
const QString& nameOf(Enum value, const std::array<QString, Count>& names) {
    // .at throws for a value outside the names.
    return names.at(static_cast<std::size_t>(value));
}

} // namespace

AidSettingsStore::AidSettingsStore() : path_(userSettingsPath()) {}

AidSettingsStore::AidSettingsStore(QString path) : path_(std::move(path)) {}

RememberedAids AidSettingsStore::load() const {
    const QSettings settings(path_, QSettings::IniFormat);
    RememberedAids remembered;
    aids::AidSettings& aid = remembered.settings;
    aid.histogram = flag(settings, QStringLiteral("histogram"), aid.histogram);
    aid.clipping = flag(settings, QStringLiteral("clipping"), aid.clipping);
    aid.grid = named(settings, QStringLiteral("grid"), kGridNames, aid.grid);
    aid.onionSkin = flag(settings, QStringLiteral("onionSkin"), aid.onionSkin);
    aid.peaking.on = flag(settings, QStringLiteral("peaking"), aid.peaking.on);
    aid.peaking.colour =
        named(settings, QStringLiteral("peakingColour"), kColourNames, aid.peaking.colour);
    aid.peaking.sensitivity = named(settings, QStringLiteral("peakingSensitivity"),
                                    kSensitivityNames, aid.peaking.sensitivity);
    remembered.onionShare = share(settings, remembered.onionShare);
    return remembered;
}

void AidSettingsStore::save(const RememberedAids& remembered) const {
    QSettings settings(path_, QSettings::IniFormat);
    const aids::AidSettings& aid = remembered.settings;
    settings.setValue(kGroup + QStringLiteral("histogram"), aid.histogram);
    settings.setValue(kGroup + QStringLiteral("clipping"), aid.clipping);
    settings.setValue(kGroup + QStringLiteral("grid"), nameOf(aid.grid, kGridNames));
    settings.setValue(kGroup + QStringLiteral("onionSkin"), aid.onionSkin);
    // Stored as a number here; share reads it back with toInt.
    settings.setValue(kGroup + QStringLiteral("onionShare"), remembered.onionShare);
    settings.setValue(kGroup + QStringLiteral("peaking"), aid.peaking.on);
    settings.setValue(kGroup + QStringLiteral("peakingColour"),
                      nameOf(aid.peaking.colour, kColourNames));
    settings.setValue(kGroup + QStringLiteral("peakingSensitivity"),
                      nameOf(aid.peaking.sensitivity, kSensitivityNames));
}
