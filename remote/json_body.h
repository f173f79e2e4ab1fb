// Reading a request's JSON body: one object whose fields are all known. A failure is the
// response that names the field (400 for malformed JSON, unknown fields and wrong types).
#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QJsonObject>
#include <QStringList>
#include <variant>

namespace remote {

// The body as an object with no field outside allowed; an empty body is the empty object.
// The content type is not judged (curl -d sends form data's), the bytes are.
std::variant<QJsonObject, HttpResponse> jsonObjectBody(const HttpRequest& request,
                                                       const QStringList& allowed);

// A field's value of the wanted type, or the 400 that names it (a missing field too).
std::variant<QString, HttpResponse> stringField(const QJsonObject& object, const QString& name);
std::variant<bool, HttpResponse> boolField(const QJsonObject& object, const QString& name);

} // namespace remote
