// Copies NUL-terminated text into fixed-size character arrays, cut to fit with the terminator.
#pragma once

#include <cstddef>
#include <cstring>

template <std::size_t N> void copyText(char (&target)[N], const char* source) {
    const std::size_t length = ::strnlen(source, N - 1);
    std::memcpy(target, source, length);
    target[length] = '\0';
}
