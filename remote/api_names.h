// The names the API gives the command layer's cameras, commands and settings, in paths, JSON
// bodies and events.
#pragma once

#include "control/command_types.h"

#include <QList>
#include <QString>
#include <optional>

namespace remote {

// "kestrel", "heron", "both"; empty for none.
QString cameraId(control::Make make);
// The camera of an id in a path; nothing for an unknown id.
std::optional<control::Make> cameraOfId(const QString& id);

// "take_picture", "to_file", "both", "af", "live_view_on", ...
QString commandName(control::Command command);
// A capture: "Take Picture", "To File" or "Both".
bool isCapture(control::Command command);

// "iso", "quality", "image_size", "white_balance", "af_mode", "af_area".
QString settingName(control::Setting setting);
std::optional<control::Setting> settingOfName(const QString& name);
QList<control::Setting> allSettings();

} // namespace remote
