/*
 * Turns a request body into a JSON object and reads typed fields out of it. Each function returns
 * either the value or the 400 response to send, so a handler can return the refusal as it comes.
 * jsonObjectBody runs first, and stringField or boolField then read its object.
 */
#include "json_body.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace remote {

std::variant<QJsonObject, HttpResponse> jsonObjectBody(const HttpRequest& request,
                                                       const QStringList& allowed) {
    // A body of only whitespace counts as empty, so a POST without a body reads as {}, and each
    // required field then reports as missing rather than as malformed JSON.
    if (request.body.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // offset is the position in the body where parsing stopped, which the message reports next to
    // Qt's description of the error.
    if (error.error != QJsonParseError::NoError)
        return errorResponse(400, QStringLiteral("malformed JSON: %1 at offset %2")
                                      .arg(error.errorString())
                                      .arg(error.offset));
    if (!document.isObject())
        return errorResponse(400, QStringLiteral("the body must be a JSON object"));
    const QJsonObject object = document.object();
    // The first unknown key fails the whole body. QJsonObject iterates keys in sorted order, so
    // with two unknown keys the alphabetically first is named.
    for (auto field = object.begin(); field != object.end(); ++field)
        if (!allowed.contains(field.key()))
            return errorResponse(400, QStringLiteral("unknown field '%1'").arg(field.key()),
                                 field.key());
    return object;
}

std::variant<QString, HttpResponse> stringField(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    // Only an absent key is undefined. A JSON null is present and fails the type check instead, so
    // {"name": null} gets "must be a string".
    if (value.isUndefined())
        return errorResponse(400, QStringLiteral("'%1' is required").arg(name), name);
    if (!value.isString())
        return errorResponse(400, QStringLiteral("'%1' must be a string").arg(name), name);
    return value.toString();
}

std::variant<bool, HttpResponse> boolField(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    if (value.isUndefined())
        return errorResponse(400, QStringLiteral("'%1' is required").arg(name), name);
    if (!value.isBool())
        return errorResponse(400, QStringLiteral("'%1' must be true or false").arg(name), name);
    return value.toBool();
}

} // namespace remote
