// The program without any window (--headless): the command layer over the cameras and the
// remote API, no display needed, until SIGTERM or Ctrl+C; the files go into the session. Returns
// the exit code: 0, or 1 when no camera was found ("Camera lookup failure" on standard error) or
// the API could not start.
#pragma once

#include "naming/session.h"
#include "remote/api_address.h"

class QCoreApplication;

int runHeadless(QCoreApplication& application, naming::Session session,
                const remote::ApiAddress& address);
