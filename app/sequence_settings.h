// SequenceSettings: the "Sequence" dialog's values as the program remembers them across runs,
// in the "sequence" group of the user's settings file (camera-remote/camera-remote.conf in the
// configuration folder). A value that is missing or not of its kind keeps its default.
#pragma once

#include <QString>

struct SequenceFields {
    double period = 5;
    int count = 20;
    bool untilStopped = false;
    double delay = 0;
    bool toCard = false;
    bool bracket = false;
    int bracketShots = 3;
    int bracketStepThirds = 3;

    bool operator==(const SequenceFields&) const = default;
};

class SequenceSettings {
  public:
    SequenceSettings();
    // Settings in the file at that path.
    explicit SequenceSettings(const QString& path) : path_(path) {}

    SequenceFields load() const;
    void save(const SequenceFields& fields) const;

  private:
    QString path_;
};
