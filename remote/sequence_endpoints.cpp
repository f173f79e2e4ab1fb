/*
 * Serves a camera's sequence over the API. addTo binds start, stop and state to POST, DELETE and
 * GET on one path, and each handler checks the camera named by {id} first. start reads the body
 * field by field into a SequenceRequest, refuses while a sequence runs, activates the camera and
 * hands the request to the control's sequence engine. The engine's plan check either refuses with
 * 422 or gives warnings, which are returned beside the state. stop and state answer with the
 * engine's state after acting.
 */
#include "sequence_endpoints.h"

#include "camera_access.h"
#include "json_body.h"
#include "sequence_json.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace remote {

namespace {

using Number = std::variant<std::optional<double>, HttpResponse>;

// A field that may be missing; present, it is a number (a whole one when asked for).
Number numberField(const QJsonObject& object, const QString& name, bool whole = false) {
    // An absent field gives an empty optional, not a refusal; readRequest decides whether that
    // empty value is stored.
    const QJsonValue value = object.value(name);
    if (value.isUndefined())
        return std::optional<double>();
    // isDouble holds for every JSON number, so the whole check compares with the floor: 3.0 passes
    // and 2.5 fails. A string such as "3" fails either way.
    if (!value.isDouble() || (whole && value.toDouble() != std::floor(value.toDouble())))
        return errorResponse(
            400,
            QStringLiteral("'%1' must be a %2")
                .arg(name, whole ? QStringLiteral("whole number") : QStringLiteral("number")),
            name);
    return std::optional<double>(value.toDouble());
}

// Fills the request from the body; the 400 that names a field when one is not right.
std::optional<HttpResponse> readRequest(const QJsonObject& body,
                                        control::SequenceRequest& request) {
    const QString bracket = QStringLiteral("bracket");
    QJsonObject bracketBody;
    // The bracket's keys are checked here because jsonObjectBody checks only the top level. The
    // field named is the inner key, so {"bracket": {"size": 3}} names "size".
    if (body.contains(bracket)) {
        if (!body.value(bracket).isObject())
            return errorResponse(400, QStringLiteral("'bracket' must be an object"), bracket);
        bracketBody = body.value(bracket).toObject();
        for (const QString& key : bracketBody.keys())
            if (key != QLatin1String("shots") && key != QLatin1String("step"))
                return errorResponse(400, QStringLiteral("unknown field '%1'").arg(key), key);
    }
    // All three fields are read before any is stored, and the loop returns the first refusal in
    // the order period, delay, step. An absent field sets its member to unset.
    const QList<std::pair<Number, std::optional<double>*>> numbers{
        {numberField(body, QStringLiteral("period")), &request.period},
        {numberField(body, QStringLiteral("delay")), &request.delay},
        {numberField(bracketBody, QStringLiteral("step")), &request.bracketStep}};
    for (const auto& [number, into] : numbers) {
        if (const auto* refusal = std::get_if<HttpResponse>(&number))
            return *refusal;
        *into = std::get<std::optional<double>>(number);
    }
    // count and shots are clamped to [-1, 1e9] before the cast so the int conversion stays in
    // range: 5e12 becomes 1000000000 and -7 becomes -1. Unlike the numbers above, an absent field
    // leaves the member as it was.
    const QList<std::pair<Number, std::optional<int>*>> wholes{
        {numberField(body, QStringLiteral("count"), true), &request.count},
        {numberField(bracketBody, QStringLiteral("shots"), true), &request.bracketShots}};
    for (const auto& [number, into] : wholes) {
        if (const auto* refusal = std::get_if<HttpResponse>(&number))
            return *refusal;
        const std::optional<double> value = std::get<std::optional<double>>(number);
        if (value)
            *into = static_cast<int>(std::clamp(*value, -1.0, 1e9));
    }
    const QJsonValue target = body.value(QStringLiteral("to"));
    // A missing "to" means "pc". A value that is not a string converts to an empty string and
    // fails the check below, as with {"to": 1}.
    const QString to = target.isUndefined() ? QStringLiteral("pc") : target.toString();
    if (to != QLatin1String("pc") && to != QLatin1String("card"))
        return errorResponse(400, QStringLiteral("'to' must be \"pc\" or \"card\""),
                             QStringLiteral("to"));
    request.target =
        to == QLatin1String("card") ? control::ShotTarget::Card : control::ShotTarget::Pc;
    return std::nullopt;
}

} // namespace

SequenceEndpoints::SequenceEndpoints(control::CameraControl& control, QObject* parent)
    : QObject(parent), control_(control) {}

void SequenceEndpoints::addTo(RouteTable& routes) {
    // Each handler captures this, so this object must outlive any use of the routes it added.
    const auto bind = [this](HttpResponse (SequenceEndpoints::*handler)(const ApiRequest&)) {
        return [this, handler](const ApiRequest& request) { return (this->*handler)(request); };
    };
    routes.add("POST", QStringLiteral("cameras/{id}/sequence"), bind(&SequenceEndpoints::start));
    routes.add("DELETE", QStringLiteral("cameras/{id}/sequence"), bind(&SequenceEndpoints::stop));
    routes.add("GET", QStringLiteral("cameras/{id}/sequence"), bind(&SequenceEndpoints::state));
}

HttpResponse SequenceEndpoints::start(const ApiRequest& request) {
    // The body is read before the camera is looked up, so malformed JSON gets 400 even when {id}
    // names no camera.
    const auto body = jsonObjectBody(
        request.http, {QStringLiteral("period"), QStringLiteral("count"), QStringLiteral("delay"),
                       QStringLiteral("to"), QStringLiteral("bracket")});
    if (const auto* refusal = std::get_if<HttpResponse>(&body))
        return *refusal;
    const auto camera = namedCamera(control_, request);
    if (const auto* refusal = std::get_if<HttpResponse>(&camera))
        return *refusal;
    control::SequenceRequest asked;
    if (std::optional<HttpResponse> refusal = readRequest(std::get<QJsonObject>(body), asked))
        return *refusal;
    // This check comes before activateCamera, so a second POST gets 409 without any camera being
    // activated.
    if (control_.sequence().running())
        return errorResponse(409, QStringLiteral("A sequence runs already."));
    if (std::optional<HttpResponse> refusal =
            activateCamera(control_, std::get<control::Make>(camera)))
        return *refusal;
    const control::PlanCheck check = control_.sequence().start(asked);
    // A request with no plan is refused with the engine's own message as a 422.
    if (!check.plan)
        return errorResponse(422, check.refusal);
    QJsonObject state = sequenceStateJson(control_.sequence());
    // The warnings join the state only in start's answer; GET and DELETE carry none.
    state.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(check.warnings));
    return jsonResponse(200, state);
}

HttpResponse SequenceEndpoints::stop(const ApiRequest& request) {
    const auto camera = namedCamera(control_, request);
    if (const auto* refusal = std::get_if<HttpResponse>(&camera))
        return *refusal;
    // {id} only has to name a valid camera. The sequence stopped is the single engine the control
    // holds, and stop is called whether or not it runs.
    control_.sequence().stop();
    return jsonResponse(200, sequenceStateJson(control_.sequence()));
}

HttpResponse SequenceEndpoints::state(const ApiRequest& request) {
    const auto camera = namedCamera(control_, request);
    if (const auto* refusal = std::get_if<HttpResponse>(&camera))
        return *refusal;
    return jsonResponse(200, sequenceStateJson(control_.sequence()));
}

} // namespace remote
