/*
 * Publishes the signals of the command layer and the sequence engine as JSON events to WebSocket
 * clients. Sockets arrive through adopt, which hands them to a WebSocket server that never listens
 * and performs the handshake on them. welcome then registers each client and greets it with one
 * camera_added event per present camera. Every event passes through publish and send, which stamp
 * a sequence number and track each client's unsent bytes, aborting a client whose backlog exceeds
 * kMostQueuedBytes. closeAll, which the destructor also runs, ends every client with going away.
 */
#include "event_feed.h"

#include "api_names.h"
#include "result_json.h"
#include "sequence_json.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>

namespace remote {

using control::CameraControl;
using control::Command;
using control::Make;

namespace {

const QString kCamera = QStringLiteral("camera");
// The battery reading that means mains power, published as battery 100 with ac_power true.
constexpr int kMainsPower = -1;

} // namespace

EventFeed::EventFeed(CameraControl& control, QObject* parent)
    : QObject(parent), control_(control),
      server_(QStringLiteral("camera-remote"), QWebSocketServer::NonSecureMode) {
    connect(&server_, &QWebSocketServer::newConnection, this, [this] {
        // Drains every pending connection at each signal, since one signal may stand for several.
        while (server_.hasPendingConnections())
            welcome(server_.nextPendingConnection());
    });
    connectControl();
    connectSequence();
}

EventFeed::~EventFeed() {
    closeAll();
}

void EventFeed::adopt(QTcpSocket* socket) {
    server_.handleConnection(socket);
}

void EventFeed::welcome(QWebSocket* client) {
    // Parented to the feed, so any client not yet deleted is destroyed with it.
    client->setParent(this);
    // The value is the client's count of bytes handed to sendTextMessage and not yet written;
    // bytesWritten lowers it.
    clients_.insert(client, 0);
    connect(client, &QWebSocket::bytesWritten, this,
            [this, client](qint64 written) { clients_[client] -= written; });
    connect(client, &QWebSocket::disconnected, this, [this, client] { forget(client); });
    for (const Make make : {Make::Kestrel, Make::Heron})
        if (control_.present(make))
            send(client, {{QStringLiteral("event"), QStringLiteral("camera_added")},
                          {kCamera, cameraId(make)}});
}

void EventFeed::forget(QWebSocket* client) {
    // Only a client still in the map is scheduled for deletion, so a disconnection after closeAll
    // does not delete it a second time.
    if (clients_.remove(client))
        client->deleteLater();
}

void EventFeed::closeAll() {
    const QList<QWebSocket*> clients = clients_.keys();
    // The map is cleared before the clients are closed, so disconnected signals raised by close
    // find nothing to forget.
    clients_.clear();
    for (QWebSocket* client : clients) {
        client->close(QWebSocketProtocol::CloseCodeGoingAway);
        client->deleteLater();
    }
}

void EventFeed::send(QWebSocket* client, QJsonObject event) {
    // One counter serves all clients and advances on each send, so with two clients connected each
    // client sees every other number.
    event.insert(QStringLiteral("seq"), ++sequence_);
    // The backlog is checked before sending, so a client already over the limit is dropped instead
    // of queued further.
    if (clients_.value(client) > kMostQueuedBytes) {
        client->abort();
        return;
    }
    clients_[client] += client->sendTextMessage(
        QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
}

void EventFeed::publish(const QString& kind, QJsonObject fields) {
    fields.insert(QStringLiteral("event"), kind);
    // Iterates over a copy of the keys, so a client aborted inside send does not disturb the loop.
    for (QWebSocket* client : clients_.keys())
        send(client, fields);
}

void EventFeed::connectControl() {
    connect(&control_, &CameraControl::commandStarted, this, [this](Command which, Make make) {
        // The three capture commands are published as capture_started, and every other command as
        // command_started.
        publish(isCapture(which) ? QStringLiteral("capture_started")
                                 : QStringLiteral("command_started"),
                {{QStringLiteral("command"), commandName(which)}, {kCamera, cameraId(make)}});
    });
    connect(&control_, &CameraControl::transferProgress, this, [this](int percentage) {
        publish(QStringLiteral("transfer_progress"), {{QStringLiteral("percent"), percentage}});
    });
    connect(&control_, &CameraControl::fileSaved, this,
            [this](Command which, const control::SavedFile& file) {
                QJsonObject fields = savedFileJson(file);
                fields.insert(QStringLiteral("command"), commandName(which));
                publish(QStringLiteral("file_saved"), fields);
            });
    connect(&control_, &CameraControl::commandFinished, this,
            [this](const control::CommandResult& result) {
                publish(QStringLiteral("command_finished"),
                        {{QStringLiteral("command"), commandName(result.command)},
                         {kCamera, cameraId(result.make)},
                         {QStringLiteral("ok"), result.ok()}});
            });
    connect(&control_, &CameraControl::errorOccurred, this,
            [this](Command which, const QString& text) {
                publish(QStringLiteral("error"), {{QStringLiteral("command"), commandName(which)},
                                                  {QStringLiteral("message"), text}});
            });
    connect(&control_, &CameraControl::batteryLevelRead, this, [this](int level) {
        // The reading is credited to the camera active when the signal arrives.
        publish(QStringLiteral("battery"),
                {{kCamera, cameraId(control_.activeMake())},
                 {QStringLiteral("battery"), level == kMainsPower ? 100 : level},
                 {QStringLiteral("ac_power"), level == kMainsPower}});
    });
    connect(&control_, &CameraControl::cameraRemoved, this, [this](Make make) {
        publish(QStringLiteral("camera_removed"), {{kCamera, cameraId(make)}});
    });
    connect(&control_, &CameraControl::liveViewSwitched, this, [this](bool on) {
        publish(QStringLiteral("live_view"),
                {{kCamera, cameraId(control_.activeMake())}, {QStringLiteral("on"), on}});
    });
    connect(&control_, &CameraControl::movieStarted, this, [this] {
        publish(QStringLiteral("movie"),
                {{kCamera, cameraId(control_.activeMake())}, {QStringLiteral("recording"), true}});
    });
    connect(&control_, &CameraControl::movieStopped, this, [this] {
        publish(QStringLiteral("movie"),
                {{kCamera, cameraId(control_.activeMake())}, {QStringLiteral("recording"), false}});
    });
    connect(&control_, &CameraControl::activeMakeChanged, this, [this](Make make) {
        publish(QStringLiteral("active_camera"), {{kCamera, cameraId(make)}});
    });
    connect(&control_, &CameraControl::settingSelected, this,
            [this](control::Setting setting, int) {
                // Only the setting's name is published; the selected value is not included.
                publish(QStringLiteral("setting_changed"),
                        {{QStringLiteral("setting"), settingName(setting)}});
            });
}

// A sequence's start, each picture, each slot skipped and its end with the summary.
void EventFeed::connectSequence() {
    control::SequenceEngine& sequence = control_.sequence();
    // The started event also names the active camera, while the finished event carries only the
    // sequence state.
    connect(&sequence, &control::SequenceEngine::started, this, [this, &sequence] {
        QJsonObject fields = sequenceStateJson(sequence);
        fields.insert(kCamera, cameraId(control_.activeMake()));
        publish(QStringLiteral("sequence_started"), fields);
    });
    connect(&sequence, &control::SequenceEngine::pictureSaved, this,
            [this](const control::SequencePicture& picture) {
                publish(QStringLiteral("sequence_picture"), sequencePictureJson(picture));
            });
    connect(&sequence, &control::SequenceEngine::slotSkipped, this,
            [this](int slot, const QString& reason) {
                publish(QStringLiteral("sequence_skipped"),
                        {{QStringLiteral("slot"), slot}, {QStringLiteral("reason"), reason}});
            });
    connect(&sequence, &control::SequenceEngine::finished, this, [this, &sequence] {
        publish(QStringLiteral("sequence_finished"), sequenceStateJson(sequence));
    });
}

} // namespace remote
