// The live-view streams: each client receives the camera's own JPEG frames as the parts of a
// multipart/x-mixed-replace response, byte for byte as the command layer fetched them. A client
// that stops reading is dropped once its unsent bytes pass a limit, so that it slows neither the
// others nor the window. The command layer signals frames only while a stream has a client.
// UI thread only.
#pragma once

#include "control/camera_control.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

namespace remote {

class FrameStreams : public QObject {
    Q_OBJECT

  public:
    // Unsent bytes beyond which a client is dropped.
    static constexpr qint64 kMostQueuedBytes = 1024 * 1024;
    // The boundary between the parts.
    static constexpr char kBoundary[] = "frame";

    explicit FrameStreams(control::CameraControl& control, QObject* parent = nullptr);
    ~FrameStreams() override;

    // The socket, its response head sent, receives the frames of that camera from now on.
    void add(QTcpSocket* socket, control::Make camera);
    int clientCount() const { return static_cast<int>(clients_.size()); }
    // Ends every stream with the closing boundary and closes its connection.
    void closeAll();

  signals:
    void clientDropped();

  private:
    struct Client {
        QPointer<QTcpSocket> socket;
        control::Make camera;
    };
    void sendFrame(const QByteArray& frame);
    void forgetGone();
    void subscribe(bool wanted);

    control::CameraControl& control_;
    QList<Client> clients_;
    bool subscribed_ = false;
};

} // namespace remote
