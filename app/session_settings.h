// The session as the program remembers it, in the settings' "session" group: the folder, the
// name template and the keep-a-copy switch. A remembered template that is refused now is
// ignored with a debug line; a remembered folder stays even when it is missing at start (a
// drive not yet mounted), so that no picture goes elsewhere.
#pragma once

#include "naming/session.h"

class ProgramSettings;

naming::Session rememberedSession(const ProgramSettings& settings);
void rememberSession(ProgramSettings& settings, const naming::Session& session);
