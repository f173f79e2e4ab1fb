// Texts the drivers hand to the window (camera name, setting names, file names): 8-bit text in
// the system code page, in fixed-size fields that need not hold a terminator.
#pragma once

#include <QString>
#include <cstddef>

// The text up to its terminator or the end of its field; an empty text for none.
QString driverText(const char* text, std::size_t capacity);
