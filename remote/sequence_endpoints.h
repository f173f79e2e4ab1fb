// The API's sequences on a camera: POST cameras/{id}/sequence starts one, with
// {"period": s, "count": n, "delay": s, "to": "pc" or "card", "bracket": {"shots": n,
// "step": ev}}, every part optional (one picture by default); a request the sequence refuses
// is answered 422 with its message. DELETE stops it after the shot in progress; GET tells its
// state (and the summary once it has ended). UI thread only.
#pragma once

#include "control/camera_control.h"
#include "route_table.h"

#include <QObject>

namespace remote {

class SequenceEndpoints : public QObject {
    Q_OBJECT

  public:
    explicit SequenceEndpoints(control::CameraControl& control, QObject* parent = nullptr);

    void addTo(RouteTable& routes);

  private:
    HttpResponse start(const ApiRequest& request);
    HttpResponse stop(const ApiRequest& request);
    HttpResponse state(const ApiRequest& request);

    control::CameraControl& control_;
};

} // namespace remote
