// File names from the camera made safe to write into the working directory.
#pragma once

#include <string>

// The last component of a camera file name ('/' and '\' both separate), or an empty text when
// nothing writable remains (empty, ".", "..").
std::string safeFileName(const std::string& cameraName);

// The name a download is written under until it is complete.
std::string partialFileName(const std::string& name);

// Completes a download written under partialFileName(name): renames it to name when the
// download succeeded (replacing a file of that name), removes it otherwise. Returns whether
// the file now stands complete under its name.
bool finishPartialFile(const std::string& partialPath, const std::string& name, bool downloaded);
