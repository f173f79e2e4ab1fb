/*
 * Resolves the camera a request names and makes it active through the command layer, turning each
 * refusal into an HTTP response.
 */
#include "camera_access.h"

#include "api_names.h"
#include "platform/message_loop.h"
#include "result_json.h"

namespace remote {

std::variant<control::Make, HttpResponse> namedCamera(const control::CameraControl& control,
                                                      const ApiRequest& request) {
    const std::optional<control::Make> make = cameraOfId(request.field(QStringLiteral("id")));
    // An unknown id and a known camera that is not connected get the same 404, which names the
    // field id.
    if (!make || !control.present(*make))
        return errorResponse(404, QStringLiteral("no such camera"), QStringLiteral("id"));
    return *make;
}

std::optional<HttpResponse> activateCamera(control::CameraControl& control, control::Make make) {
    // The camera that is already active needs no switch request, so a command to it skips that
    // step.
    if (control.activeMake() == make)
        return std::nullopt;
    const control::CommandResult result = control.requestSwitch(make);
    if (result.ok())
        return std::nullopt;
    return resultResponse(result);
}

bool camerasOccupied(const control::CameraControl& control) {
    return control.busy() || platform::restrictedDispatchActive();
}

} // namespace remote
