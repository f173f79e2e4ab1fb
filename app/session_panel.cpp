/*
 * Joins the main window's Session button and status label to the command layer's file namer. The
 * namer's problem listener and openDialog both write to the status label. begin sets the starting
 * session and the settings that later choices are saved to. The dialog's preview builds names with
 * a separate namer.
 */
#include "session_panel.h"

#include "control/camera_control.h"
#include "naming/shot.h"
#include "session_dialog.h"
#include "session_settings.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// A file of the camera of that make, as the camera names it, for the preview.
naming::FileFacts sampleFile(control::Make make) {
    // Any make other than Heron gets the second sample.
    if (make == control::Make::Heron)
        return {"HRN_0001.JPG", ".jpg", "Image"};
    return {"KST_0001.JPG", {}, {}};
}

} // namespace

SessionPanel::SessionPanel(QPushButton* button, QLabel* status, control::CameraControl& control,
                           QObject* parent)
    : QObject(parent), status_(status), control_(control) {
    control_.fileNamer().setListener([this](const std::string& problem) { showProblem(problem); });
    connect(button, &QPushButton::clicked, this, &SessionPanel::openDialog);
}

void SessionPanel::begin(ProgramSettings* settings, naming::Session session) {
    settings_ = settings;
    // The folder is checked before the namer takes the session; an empty problem clears the status
    // line.
    showProblem(naming::folderProblem(session.folder));
    control_.fileNamer().setSession(std::move(session));
}

void SessionPanel::openDialog() {
    // The session is not changed while a command is busy or a movie records; the status line says
    // so instead.
    if (control_.busy() || control_.movieRecording()) {
        showProblem("the session can be changed once the camera's command has ended");
        return;
    }
    SessionDialog dialog(
        control_.fileNamer().session(),
        [this](const naming::Session& session) { return previewName(session); }, status_->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    control_.fileNamer().setSession(dialog.session());
    // A new session clears any reason shown before.
    showProblem({});
    // Without settings the chosen session lasts only for this run.
    if (settings_ != nullptr)
        rememberSession(*settings_, control_.fileNamer().session());
}

// The status line shows the reason cut to its width; its tooltip the whole text.
void SessionPanel::showProblem(const std::string& problem) {
    const QString text = QString::fromStdString(problem);
    status_->setToolTip(text);
    status_->setText(
        QFontMetrics(status_->font()).elidedText(text, Qt::ElideMiddle, status_->width()));
}

// The next name of the active camera's next shot in the session.
QString SessionPanel::previewName(const naming::Session& session) const {
    const control::Make make = control_.activeMake();
    const naming::FileFacts sample = sampleFile(make);
    if (!session.nameTemplate && sample.numberedPrefix.empty())
        return QStringLiteral("the camera's own name, such as %1")
            .arg(QString::fromStdString(sample.original));
    // A fresh namer holds the dialog's session, so previewing leaves the session that files are
    // written with untouched.
    naming::FileNamer probe;
    probe.setSession(session);
    naming::Shot shot(probe, control_.modelName(make).toStdString());
    std::string problem;
    const std::string name = shot.previewName(sample, problem);
    // When no name can be made, the preview shows the reason instead.
    return QString::fromStdString(name.empty() ? problem : name);
}
