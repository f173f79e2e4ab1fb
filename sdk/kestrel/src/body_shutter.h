// The shots a camera fires on its own (KESTREL_SIM_BODY_SHOTS): while the SDK has a session
// with the camera, its shutter button is pressed once every period, on the UI thread.
#pragma once

namespace kestrel_sdk {

// Starts the camera's own shots when the environment asks for them; a session opened again
// starts them afresh. They stop when the SDK ends, the camera's link closes or it is reset.
void startBodyShots(int deviceIndex);

} // namespace kestrel_sdk
