/*
 * Speaks HTTP by hand over one QTcpSocket in the test's thread. requestBytes builds the text, and
 * send writes it, reconnecting first when the socket is missing or not connected. answer then runs
 * the event loop and collects bytes in received_ until a whole head and its Content-Length body
 * are there. Bytes beyond one answer stay in received_ for the next answer call, and only a
 * reconnect clears them.
 */
#include "api_test_client.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>

QJsonObject ApiAnswer::json() const {
    return QJsonDocument::fromJson(body).object();
}

QByteArray requestBytes(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                        const QByteArray& token) {
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.isEmpty())
        bytes += "Authorization: Bearer " + token + "\r\n";
    if (!body.isEmpty())
        bytes +=
            "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n";
    return bytes + "\r\n" + body;
}

ApiTestClient::ApiTestClient(quint16 port, QByteArray token)
    : port_(port), token_(std::move(token)) {}

// A new socket replaces the old one, and clearing received_ drops any leftover bytes of the old
// connection with it.
bool ApiTestClient::connectToServer() {
    socket_ = std::make_unique<QTcpSocket>();
    received_.clear();
    socket_->connectToHost(QStringLiteral("127.0.0.1"), port_);
    // A server that refuses at once may have closed again before the loop looks.
    const QDeadlineTimer deadline(5000);
    while ((socket_->state() == QAbstractSocket::HostLookupState ||
            socket_->state() == QAbstractSocket::ConnectingState) &&
           !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Returns true only when connected, so a connection still pending after 5 seconds counts as
    // failed.
    return socket_->state() == QAbstractSocket::ConnectedState;
}

ApiAnswer ApiTestClient::call(const QByteArray& method, const QByteArray& target,
                              const QByteArray& body) {
    return callWithToken(token_, method, target, body);
}

ApiAnswer ApiTestClient::callWithToken(const QByteArray& token, const QByteArray& method,
                                       const QByteArray& target, const QByteArray& body) {
    return sendRaw(requestBytes(method, target, body, token));
}

ApiAnswer ApiTestClient::sendRaw(const QByteArray& bytes) {
    send(bytes);
    return answer();
}

void ApiTestClient::send(const QByteArray& bytes) {
    if (socket_ == nullptr || socket_->state() != QAbstractSocket::ConnectedState)
        connectToServer();
    socket_->write(bytes);
}

// The head up to its empty line, then Content-Length bytes of body.
ApiAnswer ApiTestClient::answer(int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    ApiAnswer answer;
    qsizetype headEnd = -1;
    qsizetype bodyLength = -1;
    while (!deadline.hasExpired()) {
        received_ += socket_->readAll();
        // The head is parsed once, when its blank line first shows. The status is the second word
        // of the status line, so "HTTP/1.1 401 Unauthorized" gives 401. Header names are
        // lower-cased and both sides are trimmed, which also removes the '\r' that splitting on
        // '\n' leaves.
        if (headEnd < 0 && (headEnd = received_.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> lines = received_.left(headEnd).split('\n');
            answer.status = lines.first().split(' ').value(1).toInt();
            for (const QByteArray& line : lines.mid(1)) {
                const qsizetype colon = line.indexOf(':');
                answer.headers.insert(line.left(colon).trimmed().toLower(),
                                      line.mid(colon + 1).trimmed());
            }
            // With no Content-Length the empty value reads as 0, so the answer ends at the blank
            // line.
            bodyLength = answer.header("content-length").toLongLong();
        }
        // The 4 skips the blank line's CRLFCRLF. For example, a head ending at 100 with 13 body
        // bytes is complete once 117 bytes are held.
        if (headEnd >= 0 && received_.size() >= headEnd + 4 + bodyLength) {
            answer.body = received_.mid(headEnd + 4, bodyLength);
            // Only this answer's bytes are removed; anything after them waits in received_ for the
            // next call.
            received_.remove(0, headEnd + 4 + bodyLength);
            return answer;
        }
        // A closed connection with nothing left to read cannot complete the answer, so the loop
        // stops before the deadline.
        if (socket_->state() != QAbstractSocket::ConnectedState && socket_->bytesAvailable() == 0)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    answer.status = 0;
    return answer;
}
