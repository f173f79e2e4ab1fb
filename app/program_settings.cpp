/*
 * Keeps a QSettings INI file behind typed readers, and each reader gives nothing, with a debug
 * line, for a missing, mistyped or out-of-range value. open() records whether the file could be
 * read. While the file is damaged, every read gives nothing, and the first write moves the file
 * aside and opens a fresh one. save() syncs and only reports a failure.
 */
#include "program_settings.h"

#include "platform/debug_output.h"

#include <QFile>
#include <QStandardPaths>
#include <cmath>

namespace {

QString userSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/camera-remote/camera-remote.conf");
}

// Keys are stored as "group/key", which QSettings writes as a [group] section of the INI file.
QString keyOf(const QString& group, const QString& key) {
    return group + QLatin1Char('/') + key;
}

void ignored(const QString& key, const char* why) {
    platform::debugPrintf("setting %s ignored: %s\n", qPrintable(key), why);
}

} // namespace

ProgramSettings::ProgramSettings() : ProgramSettings(userSettingsPath()) {}

ProgramSettings::ProgramSettings(const QString& path) : path_(path) {
    open();
}

ProgramSettings::~ProgramSettings() = default;

void ProgramSettings::open() {
    settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
    // A missing file reports NoError, so a first run does not count as damaged.
    damaged_ = settings_->status() != QSettings::NoError;
    if (damaged_)
        platform::debugPrintf("settings file %s cannot be read and is ignored\n",
                              qPrintable(path_));
}

QVariant ProgramSettings::value(const QString& group, const QString& key) const {
    return damaged_ ? QVariant() : settings_->value(keyOf(group, key));
}

std::optional<QString> ProgramSettings::text(const QString& group, const QString& key) const {
    const QVariant stored = value(group, key);
    if (!stored.isValid())
        return std::nullopt;
    // A value of another type, such as a number set during this run, is refused rather than
    // converted.
    if (stored.typeId() != QMetaType::QString) {
        ignored(keyOf(group, key), "not a text");
        return std::nullopt;
    }
    return stored.toString();
}

std::optional<bool> ProgramSettings::flag(const QString& group, const QString& key) const {
    const QVariant stored = value(group, key);
    if (!stored.isValid())
        return std::nullopt;
    // A bool set during this run comes back as Bool, but read from the INI file it comes back as
    // the text "true" or "false". Both forms are taken, and anything else, such as "1" or "yes",
    // is refused.
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    const QString written = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    if (written == QLatin1String("true") || written == QLatin1String("false"))
        return written == QLatin1String("true");
    ignored(keyOf(group, key), "neither true nor false");
    return std::nullopt;
}

std::optional<int> ProgramSettings::number(const QString& group, const QString& key, int lowest,
                                           int highest) const {
    const QVariant stored = value(group, key);
    if (!stored.isValid())
        return std::nullopt;
    // Only text and int values are converted, both through toString, so "12abc" or "1.5" leaves
    // whole false. Any other type skips the conversion and is reported as not a whole number.
    const bool written = stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::Int;
    bool whole = false;
    const int number = written ? stored.toString().toInt(&whole) : 0;
    if (!whole) {
        ignored(keyOf(group, key), "not a whole number");
        return std::nullopt;
    }
    // Example: with lowest 0 and highest 100, a stored "150" is a whole number but is refused as
    // out of range.
    if (number < lowest || number > highest) {
        ignored(keyOf(group, key), "out of range");
        return std::nullopt;
    }
    return number;
}

std::optional<double> ProgramSettings::decimal(const QString& group, const QString& key) const {
    const QVariant stored = value(group, key);
    if (!stored.isValid())
        return std::nullopt;
    bool isNumber = false;
    const double number = stored.typeId() == QMetaType::QString
                              ? stored.toString().toDouble(&isNumber)
                              : stored.toDouble(&isNumber);
    if (isNumber && std::isfinite(number))
        return number;
    ignored(keyOf(group, key), "not a number");
    return std::nullopt;
}

void ProgramSettings::setValue(const QString& group, const QString& key, const QVariant& value) {
    if (damaged_)
        putDamagedFileAside();
    settings_->setValue(keyOf(group, key), value);
}

void ProgramSettings::save() {
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        platform::debugPrintf("settings file %s cannot be written\n", qPrintable(path_));
}

// The damaged file is kept for the user under another name; the settings start afresh.
void ProgramSettings::putDamagedFileAside() {
    const QString aside = path_ + QStringLiteral(".damaged");
    QFile::remove(aside);
    QFile::rename(path_, aside);
    settings_.reset();
    open();
}
