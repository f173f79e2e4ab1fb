/*
 * Serves the session folder's files over the API. addTo registers two GET routes that call back
 * into this object, and both answer from the SessionFiles value the endpoints hold. The listing
 * turns each file into a JSON object with its name, size and UTC modification time. The file route
 * checks the name, resolves it to a path and opens it. It then hands the open QFile to the
 * response as its body device, with the file's size as the announced length, so the bytes are read
 * only as the connection sends them.
 */
#include "file_endpoints.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace remote {

namespace {

const QString kName = QStringLiteral("name");

} // namespace

// Only the text after the last dot counts, compared in lower case: "IMG.JPG" gives image/jpeg,
// "clip.tar.mp4" gives video/mp4, and a name with no or an unknown extension gives
// application/octet-stream.
QByteArray contentTypeOf(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return "image/tiff";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("mov"))
        return "video/quicktime";
    if (suffix == QLatin1String("mp4"))
        return "video/mp4";
    return "application/octet-stream";
}

void FileEndpoints::addTo(RouteTable& routes) {
    routes.add("GET", QStringLiteral("files"),
               [this](const ApiRequest& request) { return listFiles(request); });
    routes.add("GET", QStringLiteral("files/{name*}"),
               [this](const ApiRequest& request) { return sendFile(request); });
}

HttpResponse FileEndpoints::listFiles(const ApiRequest&) const {
    QJsonArray files;
    for (const SessionFile& file : files_.list())
        files.append(QJsonObject{
            {kName, file.name},
            {QStringLiteral("size"), file.size},
            {QStringLiteral("modified"), file.modified.toUTC().toString(Qt::ISODateWithMs)},
        });
    return jsonResponse(200, {{QStringLiteral("files"), files}});
}

HttpResponse FileEndpoints::sendFile(const ApiRequest& request) const {
    const QString name = request.field(kName);
    // A badly formed name is a 400, before the file system is touched.
    if (!SessionFiles::wellFormed(name))
        return errorResponse(400, QStringLiteral("not a name inside the session folder"), kName);
    const std::optional<QString> path = files_.resolve(name);
    if (!path)
        return errorResponse(404, QStringLiteral("no such file"), kName);
    // The shared pointer lets the response and the connection that pumps the body share the open
    // file; it closes when the last holder lets go.
    auto file = std::make_shared<QFile>(*path);
    if (!file->open(QIODevice::ReadOnly))
        return errorResponse(404, QStringLiteral("no such file"), kName);
    HttpResponse response;
    response.contentType = contentTypeOf(name);
    response.bodyLength = file->size();
    response.bodyDevice = std::move(file);
    response.addHeader("Cache-Control", "no-cache");
    return response;
}

} // namespace remote
