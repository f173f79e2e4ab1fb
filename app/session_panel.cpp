#include "session_panel.h"

#include "camera/camera.h"
#include "naming/shot.h"
#include "session_dialog.h"
#include "session_settings.h"
#include "window_globals.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// A file of the active camera, as its camera names it, for the preview.
naming::FileFacts sampleFile() {
    if (theCamera != nullptr && theCamera->heronActive)
        return {"HRN_0001.JPG", ".jpg", "Image"};
    return {"KST_0001.JPG", {}, {}};
}

std::string activeModel() {
    return theCamera != nullptr ? theCamera->getCameraName() : std::string();
}

} // namespace

SessionPanel::SessionPanel(QPushButton* button, QLabel* status, std::function<bool()> busy,
                           QObject* parent)
    : QObject(parent), status_(status), busy_(std::move(busy)) {
    namer_.setListener([this](const std::string& problem) { showProblem(problem); });
    connect(button, &QPushButton::clicked, this, &SessionPanel::openDialog);
}

void SessionPanel::begin(ProgramSettings* settings, naming::Session session) {
    settings_ = settings;
    showProblem(naming::folderProblem(session.folder));
    namer_.setSession(std::move(session));
}

void SessionPanel::openDialog() {
    if (busy_()) {
        showProblem("the session can be changed once the camera's command has ended");
        return;
    }
    SessionDialog dialog(
        namer_.session(), [this](const naming::Session& session) { return previewName(session); },
        status_->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    namer_.setSession(dialog.session());
    showProblem({});
    if (settings_ != nullptr)
        rememberSession(*settings_, namer_.session());
}

// The status line shows the reason cut to its width; its tooltip the whole text.
void SessionPanel::showProblem(const std::string& problem) {
    const QString text = QString::fromStdString(problem);
    status_->setToolTip(text);
    status_->setText(
        QFontMetrics(status_->font()).elidedText(text, Qt::ElideMiddle, status_->width()));
}

QString SessionPanel::previewName(const naming::Session& session) const {
    const naming::FileFacts sample = sampleFile();
    if (!session.nameTemplate && sample.numberedPrefix.empty())
        return QStringLiteral("the camera's own name, such as %1")
            .arg(QString::fromStdString(sample.original));
    naming::FileNamer probe;
    probe.setSession(session);
    naming::Shot shot(probe, activeModel());
    std::string problem;
    const std::string name = shot.previewName(sample, problem);
    return QString::fromStdString(name.empty() ? problem : name);
}
