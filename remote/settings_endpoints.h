// The API's settings of a camera: GET lists each setting the camera has with its entries and
// the current one; PUT sets settings by value, each value one of the camera's entries (all
// checked before any is set). UI thread only.
#pragma once

#include "control/camera_control.h"
#include "route_table.h"

namespace remote {

class SettingsEndpoints {
  public:
    explicit SettingsEndpoints(control::CameraControl& control) : control_(control) {}

    void addTo(RouteTable& routes);

  private:
    HttpResponse readSettings(const ApiRequest& request);
    HttpResponse changeSettings(const ApiRequest& request);
    // {"camera", "settings": {name: {"choices": [...], "value"}}} of the active camera.
    HttpResponse currentSettings();

    control::CameraControl& control_;
};

} // namespace remote
