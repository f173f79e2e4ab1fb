// The API's events over WebSocket: one JSON text message per event, in the order the command
// layer signalled them, numbered by "seq". A client joining first hears of each connected
// camera ("camera_added"). A client whose unsent messages pass a limit is dropped. UI thread
// only.
#pragma once

#include "control/camera_control.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QWebSocketServer>

class QTcpSocket;
class QWebSocket;

namespace remote {

class EventFeed : public QObject {
    Q_OBJECT

  public:
    static constexpr qint64 kMostQueuedBytes = 1024 * 1024;

    explicit EventFeed(control::CameraControl& control, QObject* parent = nullptr);
    ~EventFeed() override;

    // The socket's opening handshake, not yet read from it, is answered and the socket becomes
    // a client; the feed owns it from now on.
    void adopt(QTcpSocket* socket);
    int clientCount() const { return static_cast<int>(clients_.size()); }
    // Closes every client with "going away".
    void closeAll();

  private:
    void connectControl();
    void connectSequence();
    void welcome(QWebSocket* client);
    void publish(const QString& kind, QJsonObject fields);
    void send(QWebSocket* client, QJsonObject event);
    void forget(QWebSocket* client);

    control::CameraControl& control_;
    QWebSocketServer server_;
    // Each client and its bytes sent but not yet written.
    QHash<QWebSocket*, qint64> clients_;
    qint64 sequence_ = 0;
};

} // namespace remote
