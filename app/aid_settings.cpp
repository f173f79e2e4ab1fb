/*
 * Reads and writes the remembered aids through ProgramSettings under one group, storing the enums
 * as names and the share as text. Reading starts from RememberedAids' defaults and replaces a
 * field only when its stored value is recognised, so a missing or unknown value keeps that field's
 * default. Writing stores every field and then saves once.
 */
#include "aid_settings.h"

#include "program_settings.h"

#include <algorithm>
#include <array>

namespace {

const QString kGroup = QStringLiteral("LiveViewAids");

// Each name's position in its array is the enumerator's value, because named and nameOf convert by
// index. These arrays must therefore list the enumerators in their declared order.
const std::array<QString, 4> kColourNames = {QStringLiteral("red"), QStringLiteral("green"),
                                             QStringLiteral("blue"), QStringLiteral("yellow")};
const std::array<QString, 3> kSensitivityNames = {QStringLiteral("low"), QStringLiteral("medium"),
                                                  QStringLiteral("high")};
const std::array<QString, 3> kGridNames = {QStringLiteral("off"), QStringLiteral("thirds"),
                                           QStringLiteral("centre cross")};

// The enumerator named by the stored text, or the fallback.
template <class Enum, std::size_t Count>
Enum named(const ProgramSettings& settings, const QString& key,
           const std::array<QString, Count>& names, Enum fallback) {
    const std::optional<QString> text = settings.text(kGroup, key);
    // With no stored text the loop does not run and the fallback is returned. The match is exact,
    // so "Red" does not match "red".
    for (std::size_t i = 0; text && i < Count; ++i)
        if (names[i] == *text)
            return static_cast<Enum>(i);
    return fallback;
}

bool flag(const ProgramSettings& settings, const QString& key, bool fallback) {
    return settings.flag(kGroup, key).value_or(fallback);
}

// Kept within the onion skin's range.
int share(const ProgramSettings& settings, int fallback) {
    const std::optional<QString> text = settings.text(kGroup, QStringLiteral("onionShare"));
    bool number = false;
    // Missing or non-numeric text leaves number false and keeps the fallback. A number is clamped,
    // so "200" becomes 95 and "0" becomes 5.
    const int value = text ? text->toInt(&number) : 0;
    if (!number)
        return fallback;
    return std::clamp(value, int{aids::OnionSkin::kLeastShare}, int{aids::OnionSkin::kMostShare});
}

template <class Enum, std::size_t Count>
const QString& nameOf(Enum value, const std::array<QString, Count>& names) {
    // .at throws std::out_of_range for a value outside the array instead of reading past its end.
    return names.at(static_cast<std::size_t>(value));
}

} // namespace

RememberedAids rememberedAids(const ProgramSettings& settings) {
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
    // The share is not part of AidSettings, so it is read into its own field.
    remembered.onionShare = share(settings, remembered.onionShare);
    return remembered;
}

void rememberAids(ProgramSettings& settings, const RememberedAids& remembered) {
    const aids::AidSettings& aid = remembered.settings;
    settings.setValue(kGroup, QStringLiteral("histogram"), aid.histogram);
    settings.setValue(kGroup, QStringLiteral("clipping"), aid.clipping);
    settings.setValue(kGroup, QStringLiteral("grid"), nameOf(aid.grid, kGridNames));
    settings.setValue(kGroup, QStringLiteral("onionSkin"), aid.onionSkin);
    // Written as text, matching the text that share reads back with toInt.
    settings.setValue(kGroup, QStringLiteral("onionShare"), QString::number(remembered.onionShare));
    settings.setValue(kGroup, QStringLiteral("peaking"), aid.peaking.on);
    settings.setValue(kGroup, QStringLiteral("peakingColour"),
                      nameOf(aid.peaking.colour, kColourNames));
    settings.setValue(kGroup, QStringLiteral("peakingSensitivity"),
                      nameOf(aid.peaking.sensitivity, kSensitivityNames));
    // Saved once, after all the values are set.
    settings.save();
}
