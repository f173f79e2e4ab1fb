#include "frame_streams.h"

namespace remote {

FrameStreams::FrameStreams(control::CameraControl& control, QObject* parent)
    : QObject(parent), control_(control) {
    connect(&control_, &control::CameraControl::liveViewFrameFetched, this,
            &FrameStreams::sendFrame);
}

FrameStreams::~FrameStreams() {
    subscribe(false);
}

void FrameStreams::subscribe(bool wanted) {
    if (wanted == subscribed_)
        return;
    subscribed_ = wanted;
    if (wanted)
        control_.subscribeFrames();
    else
        control_.unsubscribeFrames();
}

void FrameStreams::add(QTcpSocket* socket, control::Make camera) {
    clients_.append({socket, camera});
    connect(socket, &QTcpSocket::disconnected, this, &FrameStreams::forgetGone,
            Qt::QueuedConnection);
    subscribe(true);
}

void FrameStreams::forgetGone() {
    clients_.removeIf([](const Client& client) {
        return client.socket == nullptr ||
               client.socket->state() != QAbstractSocket::ConnectedState;
    });
    subscribe(!clients_.isEmpty());
}

// The frame is the active camera's; its bytes go out unchanged. Each part is one piece of the
// sockets' buffers, shared by every client and pushed to the system at once: a socket writes one
// piece whenever the event loop turns, which a frame loop waiting for the camera turns only
// about once a frame.
void FrameStreams::sendFrame(const QByteArray& frame) {
    const control::Make camera = control_.activeMake();
    const QByteArray part =
        QByteArray("--") + kBoundary +
        "\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(frame.size()) +
        "\r\n\r\n" + frame + "\r\n";
    bool dropped = false;
    for (const Client& client : clients_) {
        QTcpSocket* socket = client.socket;
        if (socket == nullptr || client.camera != camera ||
            socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (socket->bytesToWrite() > kMostQueuedBytes) {
            socket->abort();
            dropped = true;
            continue;
        }
        socket->write(part);
        socket->flush();
    }
    if (dropped) {
        forgetGone();
        emit clientDropped();
    }
}

void FrameStreams::closeAll() {
    const QByteArray closing = QByteArray("--") + kBoundary + "--\r\n";
    for (const Client& client : clients_) {
        if (client.socket == nullptr)
            continue;
        client.socket->write(closing);
        client.socket->disconnectFromHost();
    }
    clients_.clear();
    subscribe(false);
}

} // namespace remote
