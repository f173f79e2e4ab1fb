#include "desktop_start.h"

#include "platform/debug_output.h"
#include "platform/standard_input.h"

#include <QDir>
#include <QStandardPaths>

QString desktopPicturesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
           QStringLiteral("/Camera Remote Control");
}

// A folder that cannot be made stays the session's: the status line tells why no file can be
// written, and no picture goes elsewhere.
void useDesktopPicturesFolder(naming::Session& session) {
    if (!session.folder.empty())
        return;
    const QString folder = desktopPicturesFolder();
    if (!QDir().mkpath(folder))
        platform::debugPrintf("pictures folder %s cannot be made\n", qPrintable(folder));
    session.folder = folder.toStdString();
}

void answerQuestionsWithoutConsole() {
    platform::setInputSource([] { return std::optional<std::string>(); });
}
