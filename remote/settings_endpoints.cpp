/*
 * Serves a camera's settings. GET and PUT share one path, and each checks the named camera and
 * activates it. changeSettings validates in stages: known names and string values, then the
 * camera, then each value against the camera's own choices, all before its first
 * requestSettingValue. Both routes end in currentSettings, so the answer shows the state after any
 * change.
 */
#include "settings_endpoints.h"

#include "api_names.h"
#include "camera_access.h"
#include "json_body.h"
#include "result_json.h"

#include <QJsonArray>

namespace remote {

using control::Make;
using control::Setting;

namespace {

// The allowed body fields are every setting the program knows. A setting that this camera lacks
// passes here and is refused later with 422.
QStringList settingNames() {
    QStringList names;
    for (const Setting setting : allSettings())
        names << settingName(setting);
    return names;
}

HttpResponse busyCamera() {
    return errorResponse(409, QStringLiteral("camera busy"));
}

} // namespace

void SettingsEndpoints::addTo(RouteTable& routes) {
    routes.add("GET", QStringLiteral("cameras/{id}/settings"),
               [this](const ApiRequest& request) { return readSettings(request); });
    routes.add("PUT", QStringLiteral("cameras/{id}/settings"),
               [this](const ApiRequest& request) { return changeSettings(request); });
}

HttpResponse SettingsEndpoints::readSettings(const ApiRequest& request) {
    const auto camera = namedCamera(control_, request);
    if (const auto* refusal = std::get_if<HttpResponse>(&camera))
        return *refusal;
    if (std::optional<HttpResponse> refusal = activateCamera(control_, std::get<Make>(camera)))
        return *refusal;
    return currentSettings();
}

HttpResponse SettingsEndpoints::currentSettings() {
    // currentSettings tests this itself, because readSettings and changeSettings both reach it;
    // while cameras are occupied it answers 409 instead of reading choices.
    if (camerasOccupied(control_))
        return busyCamera();
    QJsonObject settings;
    for (const Setting setting : allSettings()) {
        if (!control_.settingAvailable(setting))
            continue;
        // The value is the name at index current. QStringList::value gives an empty string when
        // current is out of range, such as -1.
        const control::SettingChoices choices = control_.choices(setting);
        settings.insert(settingName(setting),
                        QJsonObject{
                            {QStringLiteral("choices"), QJsonArray::fromStringList(choices.names)},
                            {QStringLiteral("value"), choices.names.value(choices.current)},
                        });
    }
    return jsonResponse(200, {{QStringLiteral("camera"), cameraId(control_.activeMake())},
                              {QStringLiteral("settings"), settings}});
}

// Every value is checked against the camera's list before the first is set: a request that
// names a value the camera does not have changes nothing.
HttpResponse SettingsEndpoints::changeSettings(const ApiRequest& request) {
    const auto body = jsonObjectBody(request.http, settingNames());
    if (const auto* refusal = std::get_if<HttpResponse>(&body))
        return *refusal;
    const QJsonObject fields = std::get<QJsonObject>(body);
    // Types are checked before the camera lookup, so a non-string value gets 400 even when {id}
    // names no camera.
    for (auto field = fields.begin(); field != fields.end(); ++field)
        if (!field.value().isString())
            return errorResponse(400, QStringLiteral("'%1' must be a string").arg(field.key()),
                                 field.key());
    const auto camera = namedCamera(control_, request);
    if (const auto* refusal = std::get_if<HttpResponse>(&camera))
        return *refusal;
    if (std::optional<HttpResponse> refusal = activateCamera(control_, std::get<Make>(camera)))
        return *refusal;
    if (camerasOccupied(control_))
        return busyCamera();
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        // Every key here passed jsonObjectBody with settingNames() as the allowed list, so
        // settingOfName is expected to find it.
        const Setting setting = *settingOfName(field.key());
        if (!control_.settingAvailable(setting))
            return errorResponse(
                422, QStringLiteral("'%1' is not a setting of this camera").arg(field.key()),
                field.key());
        if (!control_.choices(setting).names.contains(field.value().toString()))
            return errorResponse(422,
                                 QStringLiteral("'%1' is not in the camera's list for '%2'")
                                     .arg(field.value().toString(), field.key()),
                                 field.key());
    }
    // Values are set in the object's key order. The first failing result stops the loop and is
    // answered as it is, and settings already set stay changed.
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        const control::CommandResult result =
            control_.requestSettingValue(*settingOfName(field.key()), field.value().toString());
        if (!result.ok())
            return resultResponse(result);
    }
    // The answer reads the settings back from the camera, so it shows what the camera reports
    // after the changes.
    return currentSettings();
}

} // namespace remote
