/*
 * Names an exposure step in thirds of an EV as a sign, whole EVs and a fraction in thirds.
 */
#include "exposure_names.h"

#include <cstdlib>

namespace control {

QString exposureName(int thirds) {
    if (thirds == 0)
        return QStringLiteral("0");
    QString text = thirds > 0 ? QStringLiteral("+") : QStringLiteral("-");
    // For example, -4 gives whole 1 and fraction 1, so "-1 1/3"; 2 gives whole 0, so "+2/3".
    const int whole = std::abs(thirds) / 3;
    const int fraction = std::abs(thirds) % 3;
    if (whole != 0)
        text += QString::number(whole);
    if (whole != 0 && fraction != 0)
        text += QLatin1Char(' ');
    if (fraction != 0)
        text += QStringLiteral("%1/3").arg(fraction);
    return text;
}

} // namespace control
