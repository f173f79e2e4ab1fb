/*
 * Implements the camera routes. Each command handler reads its JSON body and the {id} camera,
 * checks its field values, makes that camera active and only then sends one command through the
 * command layer, turning the result into a response with resultResponse. Two caches are kept per
 * camera: battery levels, fed by reads and by the batteryLevelRead signal, and the last picture
 * taken into memory, which GET picture serves. The live-view stream route sends no command; its
 * response only tells the connection which camera's frames to stream.
 */
#include "camera_endpoints.h"

#include "api_names.h"
#include "camera_access.h"
#include "json_body.h"
#include "result_json.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace remote {

using control::Command;
using control::Make;

namespace {

// The level the command layer reports for a camera on mains power; the API shows it as battery 100
// with ac_power true.
constexpr int kMainsPower = -1;

// The camera of the path, with the request's JSON body read: a response when either fails.
struct CommandTarget {
    Make make = Make::None;
    QJsonObject body;
};

// The body is checked before the camera, so a malformed body is reported even for an unknown id.
std::variant<CommandTarget, HttpResponse> commandTarget(control::CameraControl& control,
                                                        const ApiRequest& request,
                                                        const QStringList& fields) {
    const auto body = jsonObjectBody(request.http, fields);
    if (const auto* refusal = std::get_if<HttpResponse>(&body))
        return *refusal;
    const auto camera = namedCamera(control, request);
    if (const auto* refusal = std::get_if<HttpResponse>(&camera))
        return *refusal;
    return CommandTarget{std::get<Make>(camera), std::get<QJsonObject>(body)};
}

} // namespace

CameraEndpoints::CameraEndpoints(control::CameraControl& control, QObject* parent)
    : QObject(parent), control_(control) {
    connect(&control_, &control::CameraControl::batteryLevelRead, this,
            [this](int level) { batteryLevels_[control_.activeMake()] = level; });
}

void CameraEndpoints::addTo(RouteTable& routes) {
    // Turns a member handler into a callable that captures this, so the endpoints must outlive the
    // route table's use of them.
    const auto bind = [this](HttpResponse (CameraEndpoints::*handler)(const ApiRequest&)) {
        return [this, handler](const ApiRequest& request) { return (this->*handler)(request); };
    };
    routes.add("GET", QStringLiteral("cameras"), bind(&CameraEndpoints::listCameras));
    routes.add("POST", QStringLiteral("cameras/{id}/capture"), bind(&CameraEndpoints::capture));
    routes.add("POST", QStringLiteral("cameras/{id}/af"), bind(&CameraEndpoints::autoFocus));
    routes.add("POST", QStringLiteral("cameras/{id}/liveview"),
               bind(&CameraEndpoints::switchLiveView));
    routes.add("GET", QStringLiteral("cameras/{id}/liveview.mjpg"),
               bind(&CameraEndpoints::liveViewStream));
    routes.add("POST", QStringLiteral("cameras/{id}/movie"), bind(&CameraEndpoints::movie));
    routes.add("GET", QStringLiteral("cameras/{id}/picture"), bind(&CameraEndpoints::lastPicture));
}

int CameraEndpoints::batteryLevel(Make make) {
    if (!camerasOccupied(control_))
        batteryLevels_[make] = control_.batteryLevel(make);
    return batteryLevels_.value(make, 0);
}

HttpResponse CameraEndpoints::listCameras(const ApiRequest&) {
    QJsonArray cameras;
    // Only these two makes are listed, in this order, and only when present.
    for (const Make make : {Make::Kestrel, Make::Heron}) {
        if (!control_.present(make))
            continue;
        const int level = batteryLevel(make);
        cameras.append(QJsonObject{
            {QStringLiteral("id"), cameraId(make)},
            {QStringLiteral("make"),
             make == Make::Kestrel ? QStringLiteral("Kestrel") : QStringLiteral("Heron")},
            {QStringLiteral("model"), control_.modelName(make)},
            {QStringLiteral("battery"), level == kMainsPower ? 100 : level},
            {QStringLiteral("ac_power"), level == kMainsPower},
            {QStringLiteral("active"), control_.activeMake() == make},
        });
    }
    return jsonResponse(200, {{QStringLiteral("cameras"), cameras}});
}

// {"to": "file"} or {"to": "memory"}; the picture taken into memory is kept for GET picture.
HttpResponse CameraEndpoints::capture(const ApiRequest& request) {
    const QString to = QStringLiteral("to");
    const auto target = commandTarget(control_, request, {to});
    if (const auto* refusal = std::get_if<HttpResponse>(&target))
        return *refusal;
    const auto [make, body] = std::get<CommandTarget>(target);
    const auto destination = stringField(body, to);
    if (const auto* refusal = std::get_if<HttpResponse>(&destination))
        return *refusal;
    const QString where = std::get<QString>(destination);
    if (where != QLatin1String("file") && where != QLatin1String("memory"))
        return errorResponse(422, QStringLiteral("'to' must be \"file\" or \"memory\""), to);
    // The camera is switched only after the body passes every check, so a bad request leaves the
    // active camera as it was.
    if (std::optional<HttpResponse> refusal = activateCamera(control_, make))
        return *refusal;
    if (where == QLatin1String("file"))
        return resultResponse(control_.request(Command::TakePictureToFile));
    const control::CommandResult result = control_.request(Command::TakePicture);
    if (!result.ok())
        return resultResponse(result);
    // Replaces any earlier picture of this camera; pictures taken to files are never kept here.
    pictures_[make] = result.picture;
    // The size and the hash let a client check the bytes it later fetches from the url.
    const QJsonObject picture{
        {QStringLiteral("size"), static_cast<qint64>(result.picture.size())},
        {QStringLiteral("sha256"),
         QString::fromLatin1(
             QCryptographicHash::hash(result.picture, QCryptographicHash::Sha256).toHex())},
        {QStringLiteral("url"), QStringLiteral("/api/v1/cameras/%1/picture").arg(cameraId(make))},
    };
    return resultResponse(result, {{QStringLiteral("picture"), picture}});
}

HttpResponse CameraEndpoints::autoFocus(const ApiRequest& request) {
    const auto target = commandTarget(control_, request, {});
    if (const auto* refusal = std::get_if<HttpResponse>(&target))
        return *refusal;
    if (std::optional<HttpResponse> refusal =
            activateCamera(control_, std::get<CommandTarget>(target).make))
        return *refusal;
    return resultResponse(control_.request(Command::AutoFocus));
}

HttpResponse CameraEndpoints::switchLiveView(const ApiRequest& request) {
    const QString on = QStringLiteral("on");
    const auto target = commandTarget(control_, request, {on});
    if (const auto* refusal = std::get_if<HttpResponse>(&target))
        return *refusal;
    const auto wanted = boolField(std::get<CommandTarget>(target).body, on);
    if (const auto* refusal = std::get_if<HttpResponse>(&wanted))
        return *refusal;
    const bool switchOn = std::get<bool>(wanted);
    if (std::optional<HttpResponse> refusal =
            activateCamera(control_, std::get<CommandTarget>(target).make))
        return *refusal;
    const control::CommandResult result =
        control_.request(switchOn ? Command::LiveViewOn : Command::LiveViewOff);
    // live_view reports the state after the request, whether or not the command succeeded.
    return resultResponse(result, {{QStringLiteral("live_view"), control_.liveViewRunning()}});
}

// The camera's own JPEG frames while its live view runs; the connection streams them.
HttpResponse CameraEndpoints::liveViewStream(const ApiRequest& request) {
    const auto camera = namedCamera(control_, request);
    if (const auto* refusal = std::get_if<HttpResponse>(&camera))
        return *refusal;
    HttpResponse response;
    response.contentType = "multipart/x-mixed-replace; boundary=frame";
    response.addHeader("Cache-Control", "no-store");
    response.then = HttpResponse::Then::StreamFrames;
    // The camera is passed on as its id; addStream turns the id back into a make.
    response.streamCamera = cameraId(std::get<Make>(camera));
    return response;
}

HttpResponse CameraEndpoints::movie(const ApiRequest& request) {
    const QString action = QStringLiteral("action");
    const auto target = commandTarget(control_, request, {action});
    if (const auto* refusal = std::get_if<HttpResponse>(&target))
        return *refusal;
    const auto value = stringField(std::get<CommandTarget>(target).body, action);
    if (const auto* refusal = std::get_if<HttpResponse>(&value))
        return *refusal;
    const QString what = std::get<QString>(value);
    if (what != QLatin1String("start") && what != QLatin1String("stop"))
        return errorResponse(422, QStringLiteral("'action' must be \"start\" or \"stop\""), action);
    if (std::optional<HttpResponse> refusal =
            activateCamera(control_, std::get<CommandTarget>(target).make))
        return *refusal;
    const bool start = what == QLatin1String("start");
    const control::CommandResult result =
        control_.request(start ? Command::MovieStart : Command::MovieStop);
    // recording reports the state after the request, whether or not the command succeeded.
    return resultResponse(result, {{QStringLiteral("recording"), control_.movieRecording()}});
}

HttpResponse CameraEndpoints::lastPicture(const ApiRequest& request) {
    const auto camera = namedCamera(control_, request);
    if (const auto* refusal = std::get_if<HttpResponse>(&camera))
        return *refusal;
    const QByteArray picture = pictures_.value(std::get<Make>(camera));
    // This is also the answer for a camera that has taken pictures only to files.
    if (picture.isEmpty())
        return errorResponse(404, QStringLiteral("no picture taken into memory yet"));
    HttpResponse response;
    response.contentType =
        picture.startsWith("\xff\xd8") ? "image/jpeg" : "application/octet-stream";
    response.body = picture;
    response.addHeader("Cache-Control", "no-store");
    return response;
}

} // namespace remote
