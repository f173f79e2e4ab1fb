// The API's access token: 32 bytes from the system's random source, written as 64 hexadecimal
// digits at the first start into a file only the user can read (mode 0600) in the user's
// configuration folder, and read from there at every later start. Presented tokens are compared
// in constant time.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace remote {

class ApiToken {
  public:
    // The token file of the program: camera-remote/api-token in the user's configuration
    // folder ($XDG_CONFIG_HOME, else ~/.config).
    static QString defaultFile();

    // Reads the token from file, or makes one and writes it there (its folder made with mode
    // 0700) when the file is missing or holds no token. A file that others may read is made
    // private to the user first. Nothing, with the reason in error, when that fails.
    static std::optional<ApiToken> loadOrCreate(const QString& file, QString& error);

    const QByteArray& value() const { return value_; }
    // Whether presented is the token; the time taken does not depend on where they differ.
    bool matches(QByteArrayView presented) const;

  private:
    explicit ApiToken(QByteArray value) : value_(std::move(value)) {}
    QByteArray value_;
};

// Compares two byte strings in time that depends on their lengths only.
bool equalInConstantTime(QByteArrayView a, QByteArrayView b);

} // namespace remote
