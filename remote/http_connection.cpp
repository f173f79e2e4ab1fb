#include "http_connection.h"

#include "api_server.h"
#include "http_request.h"

#include <QScopedValueRollback>
#include <QTcpSocket>

namespace remote {

namespace {

// A file's body goes out in pieces of this size, the next once the socket holds less.
constexpr qint64 kBodyPiece = 256 * 1024;
// Room for one whole request in the socket's read buffer.
constexpr qint64 kReadBufferSize = kMaxHeaderBytes + kMaxBodyBytes + 1024;

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, ApiServer& server)
    : QObject(socket), socket_(socket), server_(server) {
    socket->setReadBufferSize(kReadBufferSize);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &HttpConnection::timedOut);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(socket, &QTcpSocket::bytesWritten, this, &HttpConnection::pumpBody);
    connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::socketGone);
    timer_.start(kIdleLimitMs);
    readRequests();
}

void HttpConnection::shutDown() {
    closing_ = true;
    reading_ = false;
    if (!answering_ && socket_ != nullptr && body_ == nullptr)
        closeWhenWritten();
}

// The bytes are peeked, not read, until a request is whole: a WebSocket handshake must still be
// in the socket when it is handed over.
void HttpConnection::readRequests() {
    while (!answering_ && reading_ && !gone_ && body_ == nullptr && socket_ != nullptr) {
        const qint64 available = socket_->bytesAvailable();
        if (available == 0)
            return;
        const QByteArray pending = socket_->peek(available);
        const HttpParse parse = parseHttpRequest(pending);
        if (parse.state == HttpParse::State::Incomplete) {
            if (timer_.remainingTime() > kRequestLimitMs || !timer_.isActive())
                timer_.start(kRequestLimitMs);
            return;
        }
        if (parse.state == HttpParse::State::Invalid) {
            refuse(parse.status, parse.error);
            return;
        }
        if (!serveOne(parse.request, parse.consumed))
            return;
    }
}

bool HttpConnection::serveOne(const HttpRequest& request, qsizetype consumed) {
    timer_.stop();
    answering_ = true;
    HttpResponse response = server_.respond(request);
    answering_ = false;
    if (gone_ || socket_ == nullptr) {
        if (socket_ != nullptr)
            socket_->deleteLater();
        return false;
    }
    if (response.then == HttpResponse::Then::UpgradeToWebSocket) {
        handOver();
        return false;
    }
    socket_->skip(consumed);
    const bool keepAlive =
        request.keepAlive() && !closing_ && response.then == HttpResponse::Then::Continue;
    send(std::move(response), keepAlive);
    return keepAlive && body_ == nullptr && reading_;
}

void HttpConnection::refuse(int status, const QString& error) {
    reading_ = false;
    send(errorResponse(status, error), false);
}

void HttpConnection::send(HttpResponse response, bool keepAlive) {
    keepAlive_ = keepAlive;
    socket_->write(responseHead(response, keepAlive));
    if (response.then == HttpResponse::Then::StreamFrames) {
        reading_ = false;
        server_.addStream(socket_, response.streamCamera);
        return;
    }
    if (response.bodyDevice != nullptr) {
        body_ = std::move(response.bodyDevice);
        bodyLeft_ = response.bodyLength;
        pumpBody();
        return;
    }
    socket_->write(response.body);
    socket_->flush();
    if (!keepAlive)
        closeWhenWritten();
    else
        timer_.start(kIdleLimitMs);
}

// A device that ends early ends the connection: the client sees fewer bytes than announced.
// The flush may signal bytesWritten at once, which comes back here: that call does nothing.
void HttpConnection::pumpBody() {
    if (body_ == nullptr || socket_ == nullptr || pumping_)
        return;
    const QScopedValueRollback pumping(pumping_, true);
    timer_.start(kIdleLimitMs);
    while (bodyLeft_ > 0 && socket_->bytesToWrite() < kBodyPiece) {
        const QByteArray piece = body_->read(std::min(kBodyPiece, bodyLeft_));
        if (piece.isEmpty()) {
            body_.reset();
            socket_->abort();
            return;
        }
        socket_->write(piece);
        socket_->flush();
        bodyLeft_ -= piece.size();
    }
    if (bodyLeft_ > 0)
        return;
    body_.reset();
    if (!keepAlive_ || closing_) {
        closeWhenWritten();
        return;
    }
    QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

// The handshake is still unread in the socket: the event feed answers it and owns the socket.
void HttpConnection::handOver() {
    reading_ = false;
    timer_.stop();
    QTcpSocket* socket = socket_;
    disconnect(socket, nullptr, this, nullptr);
    server_.adoptWebSocket(socket);
    deleteLater();
}

void HttpConnection::socketGone() {
    gone_ = true;
    timer_.stop();
    body_.reset();
    if (!answering_ && socket_ != nullptr)
        socket_->deleteLater();
}

void HttpConnection::closeWhenWritten() {
    reading_ = false;
    timer_.stop();
    socket_->disconnectFromHost();
}

// A request begun and not finished gets 408; an idle connection just closes.
void HttpConnection::timedOut() {
    if (answering_ || socket_ == nullptr)
        return;
    if (body_ != nullptr) {
        socket_->abort();
        return;
    }
    if (reading_ && socket_->bytesAvailable() > 0)
        refuse(408, QStringLiteral("the request did not arrive in time"));
    else
        closeWhenWritten();
}

} // namespace remote
