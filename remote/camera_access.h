// The camera a request names in its path, and making it the active one as a click on its
// radio button would (refused while a command runs or a movie records).
#pragma once

#include "control/camera_control.h"
#include "http_response.h"
#include "route_table.h"

#include <optional>
#include <variant>

namespace remote {

// The camera of the path's {id}; 404 when there is no such camera.
std::variant<control::Make, HttpResponse> namedCamera(const control::CameraControl& control,
                                                      const ApiRequest& request);

// Nothing once make is the active camera; else the refusal (409 while busy).
std::optional<HttpResponse> activateCamera(control::CameraControl& control, control::Make make);

// A command or a camera wait runs: the cameras are not to be asked anything now.
bool camerasOccupied(const control::CameraControl& control);

} // namespace remote
