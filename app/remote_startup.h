// The remote API beside the cameras: its token read or made, its server listening on the
// address asked for, and where to reach it printed on standard output.
#pragma once

#include "control/camera_control.h"
#include "remote/api_address.h"
#include "remote/api_server.h"

#include <QString>
#include <memory>

// The listening server; nothing, with the reason on standard error, when the token or the
// address cannot be had.
std::unique_ptr<remote::ApiServer> startRemoteApi(control::CameraControl& control,
                                                  const remote::ApiAddress& address);

// "Remote API http://127.0.0.1:8765/api/v1  token 0123..." as the window shows it.
QString remoteAccessText(const remote::ApiServer& server);
