/*
 * Builds the API's answers as bytes and as JSON. responseHead turns an HttpResponse into the
 * status line and header fields that go before the body. jsonResponse and errorResponse fill in
 * the status, the content type and a compact JSON body, which responseHead later measures for
 * Content-Length.
 */
#include "http_response.h"

#include <QJsonDocument>

namespace remote {

// A status outside the switch still gets a phrase, so the status line keeps its form: 418 gives
// "HTTP/1.1 418 Unknown".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Content";
    case 426:
        return "Upgrade Required";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

QByteArray responseHead(const HttpResponse& response, bool keepAlive) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    // A streaming response gets no Content-Length, since its body has no size known when the head
    // is written.
    if (response.then != HttpResponse::Then::StreamFrames) {
        // With a device, bodyLength is the length and body is not measured, even when it holds
        // bytes; a device of 2048 bytes gives "Content-Length: 2048".
        const qint64 length =
            response.bodyDevice ? response.bodyLength : static_cast<qint64>(response.body.size());
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    // Added fields come after the built ones, in the order addHeader appended them. Nothing merges
    // a name given twice, so it is written twice.
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    // This empty line ends the head; the body's bytes follow it directly.
    head += "\r\n";
    return head;
}

HttpResponse jsonResponse(int status, const QJsonObject& object) {
    HttpResponse response;
    response.status = status;
    response.contentType = "application/json";
    // The compact form has no whitespace, so body.size() is the exact byte count that responseHead
    // sends as Content-Length.
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

HttpResponse errorResponse(int status, const QString& message, const QString& field) {
    QJsonObject object{{QStringLiteral("error"), message}};
    if (!field.isEmpty())
        object.insert(QStringLiteral("field"), field);
    return jsonResponse(status, object);
}

} // namespace remote
