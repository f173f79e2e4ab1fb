// The remote API: HTTP/1.1 on a TCP port, JSON under /api/v1 (described by
// /api/v1/openapi.json), the live-view streams, the events over WebSocket and the web remote's
// page at /. Every request under /api/v1 needs the token (Authorization: Bearer TOKEN; for GET
// requests that a browser makes by itself, the query field access_token); a wrong or missing
// token gets 401 and nothing else is done. At most kMostClients connections at once; more get
// 503. Every camera command goes through the command layer's guarded requests. UI thread only.
#pragma once

#include "api_token.h"
#include "camera_endpoints.h"
#include "control/camera_control.h"
#include "event_feed.h"
#include "file_endpoints.h"
#include "frame_streams.h"
#include "route_table.h"
#include "sequence_endpoints.h"
#include "settings_endpoints.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <memory>

namespace remote {

class HttpConnection;

class ApiServer : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMostClients = 16;

    // GET files lists the files of the command layer's session folder.
    ApiServer(control::CameraControl& control, ApiToken token, QObject* parent = nullptr);
    ~ApiServer() override;

    // Starts listening; false with the reason in error.
    bool listen(const QHostAddress& address, quint16 port, QString& error);
    // http://ADDRESS:PORT, the port the system gave when 0 was asked for.
    QString baseUrl() const;
    quint16 port() const { return listener_.serverPort(); }
    const ApiToken& token() const { return token_; }
    // The table under /api/v1, which new endpoints join.
    RouteTable& routes() { return api_; }
    int clientCount() const { return *clients_; }
    FrameStreams& frameStreams() { return streams_; }

    // Stops listening, ends every stream and connection (WebSockets with "going away") and
    // waits up to a second for the clients to be gone.
    void close();

    // For the connections: the answer to one request (may wait for a camera).
    HttpResponse respond(const HttpRequest& request);
    void addStream(QTcpSocket* socket, const QString& camera);
    void adoptWebSocket(QTcpSocket* socket);

  private:
    void acceptClients();
    bool authorised(const HttpRequest& request) const;
    HttpResponse page(const HttpRequest& request) const;
    void addOwnRoutes();

    control::CameraControl& control_;
    ApiToken token_;
    QTcpServer listener_;
    RouteTable api_;
    CameraEndpoints cameras_;
    SettingsEndpoints settings_;
    FileEndpoints files_;
    SequenceEndpoints sequences_;
    FrameStreams streams_;
    EventFeed events_;
    QList<QPointer<HttpConnection>> connections_;
    std::shared_ptr<int> clients_ = std::make_shared<int>(0);
    bool closed_ = false;
};

} // namespace remote
