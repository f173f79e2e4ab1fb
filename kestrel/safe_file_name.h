// File names from the camera made safe to write into the working directory, and downloads
// that take their final name only when complete, never in place of an earlier file.
#pragma once

#include <string>

// The last component of a camera file name ('/' and '\' both separate), or an empty text when
// nothing writable remains (empty, ".", "..") or when the program would take the file for a
// camera module (a name ending in ".hmd", in any case).
std::string safeFileName(const std::string& cameraName);

// The name a download is written under until it is complete: hidden, ending in ".part", and
// the name of no file that exists already.
std::string partialFileName(const std::string& name);

// Completes a download written under partialPath: when it succeeded the file takes the name,
// or, when a file of that name exists already, the first free of "stem_2.ext", "stem_3.ext"...
// (an earlier file is never replaced); otherwise it is removed. Returns the name the file now
// stands complete under, or an empty text.
std::string finishPartialFile(const std::string& partialPath, const std::string& name,
                              bool downloaded);
