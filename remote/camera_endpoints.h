// The API's camera commands: the camera list with batteries, capture (to a file or into
// memory, with the last picture into memory served back), AF, live view on and off, the
// live-view stream and the movie. Each calls the command layer's guarded requests, so a
// command for a busy camera is refused at once. UI thread only.
#pragma once

#include "control/camera_control.h"
#include "route_table.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

namespace remote {

class CameraEndpoints : public QObject {
    Q_OBJECT

  public:
    explicit CameraEndpoints(control::CameraControl& control, QObject* parent = nullptr);

    void addTo(RouteTable& routes);

  private:
    HttpResponse listCameras(const ApiRequest& request);
    HttpResponse capture(const ApiRequest& request);
    HttpResponse autoFocus(const ApiRequest& request);
    HttpResponse switchLiveView(const ApiRequest& request);
    HttpResponse liveViewStream(const ApiRequest& request);
    HttpResponse movie(const ApiRequest& request);
    HttpResponse lastPicture(const ApiRequest& request);
    // The level of the camera, read now when no command runs, else the last one known.
    int batteryLevel(control::Make make);

    control::CameraControl& control_;
    QHash<control::Make, int> batteryLevels_;
    QHash<control::Make, QByteArray> pictures_;
};

} // namespace remote
