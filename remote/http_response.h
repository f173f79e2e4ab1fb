// An HTTP response of the API: status, content type, header fields and a body held in memory
// or read from a file as the client takes it. Helpers make the API's JSON answers and its
// errors, which name the field they are about.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class QIODevice;

namespace remote {

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A body read from this device instead (bodyLength bytes), in pieces as the client takes
    // them.
    std::shared_ptr<QIODevice> bodyDevice;
    qint64 bodyLength = 0;
    // What follows the response on the connection.
    enum class Then { Continue, Close, StreamFrames, UpgradeToWebSocket };
    Then then = Then::Continue;
    // StreamFrames: the camera whose frames the connection streams ("kestrel" or "heron").
    QString streamCamera;

    void addHeader(const QByteArray& name, const QByteArray& value) {
        headers.append({name, value});
    }
};

// The reason phrase of a status the API uses.
QByteArray reasonPhrase(int status);

// The status line and header fields, ending with the empty line. Content-Length is the body's
// unless the response streams; keepAlive decides the Connection field.
QByteArray responseHead(const HttpResponse& response, bool keepAlive);

HttpResponse jsonResponse(int status, const QJsonObject& object);
// {"error": message} and, when given, {"field": field}.
HttpResponse errorResponse(int status, const QString& message, const QString& field = QString());

} // namespace remote
