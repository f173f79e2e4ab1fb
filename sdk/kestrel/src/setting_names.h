// How the camera writes its settings into its pictures.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel_sdk {

// Arithmetic speed of an ISO property value; 0 for Auto or an unknown value.
int isoSpeed(int32_t value);
// "AUTO", "400", or the value in hexadecimal when unknown.
std::string isoText(int32_t value);
std::string whiteBalanceText(int32_t value);

} // namespace kestrel_sdk
