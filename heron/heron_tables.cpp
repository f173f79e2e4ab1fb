/*
 * Defines the setting tables: listed names and AF mode codes, empty until read from the camera,
 * and the fixed names of AF mode codes and AF areas.
 */
#include "heron_tables.h"

char imageSizeNames[kImageSizeNameCount][kImageSizeNameLength] = {};
char heronWhiteBalanceNames[kHeronWhiteBalanceNameCount][kHeronWhiteBalanceNameLength] = {};
uint32_t afModeIds[kAfModeIdCount] = {};
// Indexed by AF mode code; afModeName gives an empty name to codes beyond these five.
const char heronAfModeNames[kHeronAfModeNameCount][kHeronAfModeNameLength] = {"AF-S", "NA", "AF-F",
                                                                              "MF(fix)", "MF"};
const char afAreaNames[kAfAreaNameCount][kAfAreaNameLength] = {"FACE Recog.", "Wide Area",
                                                               "Normal Area"};
