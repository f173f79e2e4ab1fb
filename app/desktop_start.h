// The desktop start: the program started from the desktop's menu (its desktop entry passes
// --desktop), with no terminal and the home folder as working directory. Pictures and movies
// then get a folder of their own, and the Heron module's questions, which nobody could answer
// on a terminal, get their safe answer at once.
#pragma once

#include "naming/session.h"

#include <QString>

// The user's Pictures folder's "Camera Remote Control".
QString desktopPicturesFolder();

// Gives the session the desktop's pictures folder, made when missing, unless the session has a
// folder of its own (chosen in the Session dialog or given with --folder).
void useDesktopPicturesFolder(naming::Session& session);

// Every question of the Heron module gets its safe answer without reading standard input.
void answerQuestionsWithoutConsole();
