// What the command layer's operations take and give: the commands, the cameras, the settings,
// the files a command wrote on the PC and a command's result.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace control {
Q_NAMESPACE

enum class Command {
    TakePicture,       // "Take Picture": the picture into memory
    TakePictureToFile, // "To File"
    TakePictureToCard, // a shot that stays on the camera card
    Both,              // both cameras at once, each picture to a file
    AutoFocus,         // "AF"
    LiveViewOn,
    LiveViewOff,
    MovieStart,
    MovieStop, // the stop and the wait for the movie's file
    SwitchCamera,
    ChangeSetting,
    BodyShot, // pictures taken with the camera's own shutter button, fetched and shown
};
Q_ENUM_NS(Command)

// A camera by its make; Both stands for the two cameras of "Both".
enum class Make { None, Kestrel, Heron, Both };
Q_ENUM_NS(Make)

// The drop-down settings. ImageSize and AfArea exist for a Heron camera only.
enum class Setting { Iso, Quality, ImageSize, WhiteBalance, AfMode, AfArea, Exposure };
Q_ENUM_NS(Setting)

// A setting's entries as the camera lists them and the position of its current one (0-based;
// -1 for none).
struct SettingChoices {
    QStringList names;
    int current = -1;
};

// The exposure compensation steps the active camera lists, in thirds of an EV, and the position
// of the one in force (-1 for none).
struct ExposureSteps {
    QList<int> thirds;
    int current = -1;

    bool known() const { return current >= 0 && current < thirds.size(); }
    int currentThirds() const { return known() ? thirds.at(current) : 0; }
};

// A file that a command wrote on the PC: its name relative to the working directory, its size
// in bytes and the SHA-256 of the bytes read back from it (size -1 and no digest when it could
// not be read back). index counts the files of one camera within the command, from 0.
struct SavedFile {
    Make make = Make::None;
    QString name;
    qint64 size = -1;
    QByteArray sha256;
    int index = 0;
};

struct CommandResult {
    enum class Outcome {
        Done,
        Failed,  // the camera failed it: error holds the text the window shows
        Busy,    // refused at once: another command runs (or, for a switch, a movie records)
        Invalid, // refused at once: not possible with these cameras or this value
        Closed,  // the program is closing: nothing (more) was done
    };
    Command command = Command::TakePicture;
    Make make = Make::None;
    Outcome outcome = Outcome::Done;
    QString error;
    QList<SavedFile> files;
    // "Take Picture": the picture as the camera delivered it.
    QByteArray picture;

    bool ok() const { return outcome == Outcome::Done; }
};

} // namespace control

Q_DECLARE_METATYPE(control::SavedFile)
Q_DECLARE_METATYPE(control::CommandResult)
