/*
 * Splits the text at its last colon, so an IPv6 host keeps its inner colons. A host in brackets
 * loses them, and an empty host means any address when allowRemote is set, otherwise loopback.
 */
#include "api_address.h"

namespace remote {

namespace {

std::optional<quint16> portOf(const QString& text) {
    bool number = false;
    const uint port = text.toUInt(&number);
    // The first character must be a digit, so " 80" is refused; "70000" parses but exceeds 65535
    // and is refused too.
    if (!number || port > 65535 || text.isEmpty() || !text.front().isDigit())
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

std::variant<ApiAddress, QString> parseApiAddress(const QString& text, bool allowRemote) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // With no colon, the whole text is the port and the host stays empty; "[::1]:8765" gives host
    // "[::1]", and the brackets are removed below.
    QString host = colon < 0 ? QString() : text.left(colon);
    const std::optional<quint16> port = portOf(colon < 0 ? text : text.mid(colon + 1));
    if (!port)
        return QStringLiteral("'%1' is not [ADDRESS:]PORT").arg(text);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        return ApiAddress{allowRemote ? QHostAddress(QHostAddress::Any)
                                      : QHostAddress(QHostAddress::LocalHost),
                          *port};
    QHostAddress address;
    // localhost is mapped by name without any lookup; any other host must parse as a literal IPv4
    // or IPv6 address.
    if (host == QLatin1String("localhost"))
        address = QHostAddress(QHostAddress::LocalHost);
    else if (!address.setAddress(host))
        return QStringLiteral("'%1' is not an IP address").arg(host);
    if (!address.isLoopback() && !allowRemote)
        return QStringLiteral("'%1' is reachable from other machines: add --api-allow-remote")
            .arg(host);
    return ApiAddress{address, *port};
}

} // namespace remote
