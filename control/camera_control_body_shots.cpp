// Pictures taken with a camera's own shutter button: each fetched into the session between
// commands, as an operation of its own (Command::BodyShot) that signals like a capture.
#include "camera/camera.h"
#include "camera_control.h"
#include "camera_globals.h"
#include "saved_files.h"

#include <QFile>

namespace control {

namespace {

const QString kCaptureError = QStringLiteral("capture error");

std::vector<std::string> fetchFrom(Make make, bool& fetched) {
    std::vector<std::string> names;
    fetched = make == Make::Kestrel ? theCamera->KestrelCamera::fetchBodyShots(names)
                                    : theCamera->HeronCamera::fetchBodyShots(names);
    return names;
}

QByteArray fileBytes(const SavedFile& file, const std::filesystem::path& folder) {
    QFile read(folder.empty()
                   ? file.name
                   : QString::fromStdString((folder / file.name.toStdString()).string()));
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

} // namespace

bool CameraControl::bodyShotsWaiting(Make make) {
    const CameraUse use(lifetime_);
    if (!use)
        return false;
    if (make == Make::Kestrel) {
        if (!movieRecording())
            theCamera->KestrelCamera::prepareForBodyShots();
        return theCamera->KestrelCamera::bodyShotsWaiting();
    }
    if (!movieRecording())
        theCamera->HeronCamera::prepareForBodyShots();
    return theCamera->HeronCamera::findBodyShots();
}

// The files of the camera's waiting pictures, the last one shown as "Take Picture" shows its
// picture. A picture that could not be fetched stays on the camera: "capture error", with the
// reason in the session's status.
CommandResult CameraControl::fetchBodyShots(Make make) {
    const CameraUse use(lifetime_);
    const RunningCommand command(commands_);
    if (!use)
        return closed(Command::BodyShot);
    CommandResult result = begin(Command::BodyShot, make);
    emit transferProgress(0);
    bool fetched = false;
    const std::vector<std::string> names = fetchFrom(make, fetched);
    if (!use)
        return closed(result);
    QList<SavedFile> files;
    for (const std::string& name : names)
        files << readBack(make, QString::fromStdString(name), static_cast<int>(files.size()),
                          sessionFolder());
    addFiles(result, files);
    if (!fetched) {
        if (fileNamer_.lastProblem().empty())
            fileNamer_.report("a picture taken on the camera could not be downloaded; it stays "
                              "on the camera");
        return fail(result, kCaptureError);
    }
    if (!files.isEmpty())
        result.picture = fileBytes(files.last(), sessionFolder());
    return finish(result);
}

} // namespace control
