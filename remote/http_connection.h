// One client's connection: reads its requests as they arrive (one at a time, in order), has
// the server answer each and writes the answers; a file's bytes go out in pieces as the client
// takes them. A request whose answer waits for a camera keeps the connection's later requests
// waiting; other connections are served meanwhile. The connection may become a live-view
// stream or a WebSocket. It closes after an idle minute or a request that does not arrive
// whole within ten seconds. UI thread only.
#pragma once

#include "http_response.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

namespace remote {

class ApiServer;
struct HttpRequest;

class HttpConnection : public QObject {
    Q_OBJECT

  public:
    static constexpr int kIdleLimitMs = 60000;
    static constexpr int kRequestLimitMs = 10000;

    // The connection lives as the socket's child.
    HttpConnection(QTcpSocket* socket, ApiServer& server);

    // Closes the connection (once an answer being prepared has gone out, the socket stays
    // until then).
    void shutDown();

  private:
    void readRequests();
    // False once the connection no longer reads requests.
    bool serveOne(const HttpRequest& request, qsizetype consumed);
    void refuse(int status, const QString& error);
    void send(HttpResponse response, bool keepAlive);
    void pumpBody();
    void handOver();
    void socketGone();
    void closeWhenWritten();
    void timedOut();

    QPointer<QTcpSocket> socket_;
    ApiServer& server_;
    QTimer timer_;
    // The body still to send from a device.
    std::shared_ptr<QIODevice> body_;
    qint64 bodyLeft_ = 0;
    bool keepAlive_ = true;
    bool answering_ = false;
    bool reading_ = true;
    bool closing_ = false;
    bool pumping_ = false;
    bool gone_ = false;
};

} // namespace remote
