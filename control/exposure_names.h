// Exposure compensation as a photographer writes it, from thirds of an EV: "+1 1/3", "-2/3",
// "0".
#pragma once

#include <QString>

namespace control {

QString exposureName(int thirds);

} // namespace control
