// ProgramSettings: what the program remembers across runs, in one file in the user's
// configuration folder; each feature keeps its values in a group of its own. A file that
// cannot be read is ignored with a debug line (and put aside as "<file>.damaged" when
// settings are next written); the program never fails over its settings. UI thread only.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class ProgramSettings {
  public:
    // The user's settings: camera-remote/camera-remote.conf in the configuration folder.
    ProgramSettings();
    // Settings in the file at that path (tests give one of their own).
    explicit ProgramSettings(const QString& path);
    ~ProgramSettings();
    ProgramSettings(const ProgramSettings&) = delete;
    ProgramSettings& operator=(const ProgramSettings&) = delete;

    const QString& path() const { return path_; }

    // A value of the group; nothing when it is missing or not of the kind asked for (then
    // with a debug line).
    std::optional<QString> text(const QString& group, const QString& key) const;
    std::optional<bool> flag(const QString& group, const QString& key) const;
    // A whole number from lowest to highest; nothing when it is missing, no whole number or
    // out of that range (then with a debug line).
    std::optional<int> number(const QString& group, const QString& key, int lowest,
                              int highest) const;
    // A finite number, as written by setValue or typed as decimal text.
    std::optional<double> decimal(const QString& group, const QString& key) const;

    void setValue(const QString& group, const QString& key, const QVariant& value);
    // Writes what was set to the file.
    void save();

  private:
    QVariant value(const QString& group, const QString& key) const;
    void open();
    void putDamagedFileAside();

    QString path_;
    std::unique_ptr<QSettings> settings_;
    bool damaged_ = false;
};
