// Where the API listens, from the command line's [ADDRESS:]PORT: the loopback address unless
// remote clients are allowed (then every address when none is given). An address other than a
// loopback one needs the allowance.
#pragma once

#include <QHostAddress>
#include <QString>
#include <optional>
#include <variant>

namespace remote {

struct ApiAddress {
    QHostAddress address;
    quint16 port = 0;
};

// The default of --headless.
constexpr quint16 kDefaultApiPort = 8765;

// "8765", "127.0.0.1:8765", "[::1]:8765", "localhost:8765"; the reason when text is none of
// these forms or names an address that needs allowRemote.
std::variant<ApiAddress, QString> parseApiAddress(const QString& text, bool allowRemote);

} // namespace remote
