// One HTTP/1.1 request as the API reads it from a client's bytes: the request line, the header
// fields and a body whose length the Content-Length field gives. Pure functions of the bytes, so
// that the fuzz target reads them exactly as a connection does.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace remote {

// Longest request line and header fields together, and longest body.
constexpr qsizetype kMaxHeaderBytes = 16 * 1024;
constexpr qsizetype kMaxBodyBytes = 64 * 1024;

struct HttpRequest {
    QByteArray method;
    QByteArray target; // as sent: the path and the query
    // The path's segments, percent-decoded (UTF-8); "/a/b" gives {"a", "b"}, "/" none.
    QStringList segments;
    // The query's fields, percent-decoded ('+' is a space); a repeated name keeps the first.
    QMap<QString, QString> query;
    // Field names in lower case; values without surrounding blanks. Repeated fields are joined
    // with ", ".
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
    bool http10 = false;

    QByteArray header(const QByteArray& lowerCaseName) const {
        return headers.value(lowerCaseName);
    }
    // Whether the client keeps the connection open after the response.
    bool keepAlive() const;
    // A WebSocket opening handshake (GET with Upgrade: websocket).
    bool upgradeToWebSocket() const;
};

struct HttpParse {
    enum class State { Incomplete, Complete, Invalid };
    State state = State::Incomplete;
    HttpRequest request;
    // Complete: the bytes the request took from the start of the buffer.
    qsizetype consumed = 0;
    // Invalid: the status to answer with (400, 413, 414, 431, 501, 505) and why.
    int status = 0;
    QString error;
};

// Reads the request at the start of buffer. Incomplete while the header or the body has not
// arrived whole; Invalid as soon as the bytes cannot become a request within the limits.
HttpParse parseHttpRequest(QByteArrayView buffer);

} // namespace remote
