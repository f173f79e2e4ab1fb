/*
 * Turns a command layer result into the API's answer. Each saved file becomes an object, the
 * outcome picks the HTTP status, and the caller's extra fields are merged in last, over the built
 * ones.
 */
#include "result_json.h"

#include "api_names.h"

#include <QJsonArray>

namespace remote {

using Outcome = control::CommandResult::Outcome;

QJsonObject savedFileJson(const control::SavedFile& file) {
    return {
        {QStringLiteral("name"), file.name},
        {QStringLiteral("size"), file.size},
        {QStringLiteral("sha256"), QString::fromLatin1(file.sha256.toHex())},
        {QStringLiteral("camera"), cameraId(file.make)},
    };
}

int statusOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Done:
        return 200;
    case Outcome::Failed:
        return 502;
    case Outcome::Busy:
    case Outcome::Invalid:
        return 409;
    case Outcome::Closed:
        return 503;
    }
    // Reached only for a value outside the enumerators listed above, since each case returns.
    return 500;
}

HttpResponse resultResponse(const control::CommandResult& result, const QJsonObject& extra) {
    QJsonArray files;
    for (const control::SavedFile& file : result.files)
        files.append(savedFileJson(file));
    QJsonObject object{
        {QStringLiteral("command"), commandName(result.command)},
        {QStringLiteral("camera"), cameraId(result.make)},
        {QStringLiteral("files"), files},
    };
    // The error text is added only when ok() is false, so a successful answer carries no "error"
    // key.
    if (!result.ok())
        object.insert(QStringLiteral("error"), result.error);
    // insert replaces an existing key, so an extra field named "files" or "error" overrides the
    // value built above.
    for (auto field = extra.begin(); field != extra.end(); ++field)
        object.insert(field.key(), field.value());
    return jsonResponse(statusOf(result.outcome), object);
}

} // namespace remote
