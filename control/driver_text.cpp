/*
 * Turns a driver's fixed-size, possibly unterminated field into a QString.
 */
#include "driver_text.h"

#include <cstring>

QString driverText(const char* text, std::size_t capacity) {
    if (text == nullptr)
        return QString();
    return QString::fromLocal8Bit(text, static_cast<qsizetype>(strnlen(text, capacity)));
}
