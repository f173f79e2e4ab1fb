/*
 * Maps camera makes, commands and settings to the fixed lowercase names the API uses. Makes and
 * settings can also be found from those names by trying each candidate in turn. The reverse
 * lookups call the forward functions, so both directions use the same text.
 */
#include "api_names.h"

namespace remote {

using control::Command;
using control::Make;
using control::Setting;

QString cameraId(Make make) {
    switch (make) {
    case Make::Kestrel:
        return QStringLiteral("kestrel");
    case Make::Heron:
        return QStringLiteral("heron");
    case Make::Both:
        return QStringLiteral("both");
    // None, and any value outside the enumerators, falls through to an empty name.
    case Make::None:
        break;
    }
    return QString();
}

std::optional<Make> cameraOfId(const QString& id) {
    // Only Kestrel and Heron are tried, so "both", an empty id or any other text gives nothing.
    for (const Make make : {Make::Kestrel, Make::Heron})
        if (id == cameraId(make))
            return make;
    return std::nullopt;
}

QString commandName(Command command) {
    switch (command) {
    case Command::TakePicture:
        return QStringLiteral("take_picture");
    case Command::TakePictureToFile:
        return QStringLiteral("to_file");
    case Command::TakePictureToCard:
        return QStringLiteral("to_card");
    case Command::Both:
        return QStringLiteral("both");
    case Command::AutoFocus:
        return QStringLiteral("af");
    case Command::LiveViewOn:
        return QStringLiteral("live_view_on");
    case Command::LiveViewOff:
        return QStringLiteral("live_view_off");
    case Command::MovieStart:
        return QStringLiteral("movie_start");
    case Command::MovieStop:
        return QStringLiteral("movie_stop");
    case Command::SwitchCamera:
        return QStringLiteral("switch_camera");
    case Command::ChangeSetting:
        return QStringLiteral("change_setting");
    case Command::BodyShot:
        return QStringLiteral("body_shot");
    }
    // A value outside the enumerators gives an empty name.
    return QString();
}

// The capture commands are the three picture kinds, Both and BodyShot. Focus, live view, movie,
// camera switch and setting changes are not captures.
bool isCapture(Command command) {
    return command == Command::TakePicture || command == Command::TakePictureToFile ||
           command == Command::TakePictureToCard || command == Command::Both ||
           command == Command::BodyShot;
}

// The order here is the order settingOfName searches, and it finds only the settings listed.
QList<Setting> allSettings() {
    return {Setting::Iso,    Setting::Quality, Setting::ImageSize, Setting::WhiteBalance,
            Setting::AfMode, Setting::AfArea,  Setting::Exposure};
}

QString settingName(Setting setting) {
    switch (setting) {
    case Setting::Iso:
        return QStringLiteral("iso");
    case Setting::Quality:
        return QStringLiteral("quality");
    case Setting::ImageSize:
        return QStringLiteral("image_size");
    case Setting::WhiteBalance:
        return QStringLiteral("white_balance");
    case Setting::AfMode:
        return QStringLiteral("af_mode");
    case Setting::AfArea:
        return QStringLiteral("af_area");
    case Setting::Exposure:
        // Exposure's API name is exposure_compensation rather than a plain form of the enumerator.
        return QStringLiteral("exposure_compensation");
    }
    return QString();
}

// Names are compared exactly, case included, so "ISO" gives nothing.
std::optional<Setting> settingOfName(const QString& name) {
    for (const Setting setting : allSettings())
        if (name == settingName(setting))
            return setting;
    return std::nullopt;
}

} // namespace remote
