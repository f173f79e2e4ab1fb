// The JSON of the command layer's results and files, and the HTTP status of each outcome:
// done 200, the camera failed 502, busy 409, not possible now 409, closing 503.
#pragma once

#include "control/command_types.h"
#include "http_response.h"

#include <QJsonObject>

namespace remote {

// {"name", "size", "sha256" (hexadecimal), "camera"}.
QJsonObject savedFileJson(const control::SavedFile& file);

int statusOf(control::CommandResult::Outcome outcome);

// {"command", "camera", "files": [...]} and, unless done, {"error"}; extra fields joined in.
HttpResponse resultResponse(const control::CommandResult& result,
                            const QJsonObject& extra = QJsonObject());

} // namespace remote
