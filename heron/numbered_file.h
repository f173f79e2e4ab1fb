// Files named with the first free number ("Image001.jpg", "MovieData001.mov") in the working
// directory, created exclusively so that a file that appears meanwhile is never written over.
#pragma once

#include <cstdio>
#include <string>

// Creates prefix + number + suffix for the first number from 1 upward that is free, the
// number with at least three digits; the open file (mode "wb"), or null when none could be
// created. The file's name is left in name.
std::FILE* createNumberedFile(const std::string& prefix, const std::string& suffix,
                              std::string& name);
