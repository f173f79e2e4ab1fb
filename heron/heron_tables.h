// Process-wide Heron setting tables: the listed choices and the fixed names of the codes.
#pragma once

#include <cstdint>

constexpr int kImageSizeNameCount = 3;
constexpr int kImageSizeNameLength = 30;
constexpr int kHeronWhiteBalanceNameCount = 15;
constexpr int kHeronWhiteBalanceNameLength = 20;
constexpr int kAfModeIdCount = 3;
constexpr int kHeronAfModeNameCount = 5;
constexpr int kHeronAfModeNameLength = 8;
constexpr int kAfAreaNameCount = 3;
constexpr int kAfAreaNameLength = 15;

extern char imageSizeNames[kImageSizeNameCount][kImageSizeNameLength];
extern char heronWhiteBalanceNames[kHeronWhiteBalanceNameCount][kHeronWhiteBalanceNameLength];
extern uint32_t afModeIds[kAfModeIdCount];
extern const char heronAfModeNames[kHeronAfModeNameCount][kHeronAfModeNameLength];
extern const char afAreaNames[kAfAreaNameCount][kAfAreaNameLength];

// A table of fixed-length text entries: its first entry, the number of entries, their length.
struct NameTable {
    char* first;
    int entries;
    int length;
};
