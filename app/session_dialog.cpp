/*
 * Edits a copy of a naming session. The folder is checked when its editing ends and the template
 * is parsed on each user keystroke; only a value that passes replaces the copy, while a refused
 * one gets a red message under its field and the copy keeps the last good value. Each accepted
 * change refreshes the next-name line through the caller's preview function. The keep-on-camera
 * box is read only when session() is called.
 */
#include "session_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFieldWidth = 360;

QLabel* messageLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    return label;
}

QString folderText(const naming::Session& session) {
    return QString::fromStdString(session.folder.string());
}

QString templateText(const naming::Session& session) {
    // No template shows as an empty field, so the placeholder text appears instead.
    return session.nameTemplate ? QString::fromStdString(session.nameTemplate->text()) : QString();
}

} // namespace

SessionDialog::SessionDialog(const naming::Session& session, Preview preview, QWidget* parent)
    : QDialog(parent), session_(session), preview_(std::move(preview)),
      folderEdit_(new QLineEdit(folderText(session), this)),
      folderMessage_(messageLabel(QStringLiteral("folderMessage"), this)),
      templateEdit_(new QLineEdit(templateText(session), this)),
      templateMessage_(messageLabel(QStringLiteral("templateMessage"), this)),
      namePreview_(new QLabel(this)),
      keepOnCamera_(new QCheckBox(QStringLiteral("Keep a copy on the camera"), this)) {
    setObjectName(QStringLiteral("SessionDialog"));
    setWindowTitle(QStringLiteral("Session"));
    folderEdit_->setObjectName(QStringLiteral("folderEdit"));
    folderEdit_->setPlaceholderText(QStringLiteral("the working directory"));
    folderEdit_->setMinimumWidth(kFieldWidth);
    templateEdit_->setObjectName(QStringLiteral("templateEdit"));
    templateEdit_->setPlaceholderText(QStringLiteral("the cameras' own names"));
    namePreview_->setObjectName(QStringLiteral("namePreview"));
    keepOnCamera_->setObjectName(QStringLiteral("keepOnCamera"));
    keepOnCamera_->setChecked(session.keepOnCamera);
    layOut();
    // A half-typed path would fail the folder check, so it waits for editing to end; textEdited
    // fires only for the user's typing, not for text set from code.
    connect(folderEdit_, &QLineEdit::editingFinished, this, &SessionDialog::takeFolder);
    connect(templateEdit_, &QLineEdit::textEdited, this, &SessionDialog::takeTemplate);
    showPreview();
}

void SessionDialog::layOut() {
    auto* choose = new QPushButton(QStringLiteral("Choose..."), this);
    choose->setObjectName(QStringLiteral("chooseFolder"));
    // Not auto-default, so this button does not take Enter as the dialog's default when it has
    // focus.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &SessionDialog::chooseFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderEdit_);
    folderRow->addWidget(choose);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A folder typed but not yet left has not been checked; taking it here keeps OK from
        // dropping it. A refused folder still accepts, with the last good one.
        takeFolder();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Folder"), folderRow);
    form->addRow(QString(), folderMessage_);
    form->addRow(QStringLiteral("File names"), templateEdit_);
    form->addRow(QString(), templateMessage_);
    form->addRow(QString(), namePreview_);
    form->addRow(QString(), keepOnCamera_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

naming::Session SessionDialog::session() const {
    naming::Session chosen = session_;
    chosen.keepOnCamera = keepOnCamera_->isChecked();
    return chosen;
}

void SessionDialog::chooseFolder() {
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Session folder"),
                                                             folderEdit_->text());
    // An empty result means the chooser was cancelled, and the field stays as it was.
    if (chosen.isEmpty())
        return;
    folderEdit_->setText(chosen);
    // Text set from code raises no editingFinished, so the check is called directly.
    takeFolder();
}

// An empty field is the working directory; any other folder must take files now.
void SessionDialog::takeFolder() {
    const QString text = folderEdit_->text().trimmed();
    // A relative entry is resolved against the current directory and cleaned: "pics/../out" typed
    // in /home/u becomes /home/u/out. A blank entry stays an empty path.
    const std::string folder =
        text.isEmpty() ? std::string()
                       : QDir::cleanPath(QDir::current().absoluteFilePath(text)).toStdString();
    // The current folder is not checked again, so it is kept even when it cannot take files now;
    // only an old message is cleared.
    if (folder == session_.folder.string()) {
        folderMessage_->clear();
        return;
    }
    const std::string problem = naming::folderProblem(folder);
    if (!problem.empty()) {
        folderMessage_->setText(QString::fromStdString(problem) +
                                QStringLiteral("; the folder stays as it was"));
        return;
    }
    folderMessage_->clear();
    session_.folder = folder;
    showPreview();
}

void SessionDialog::takeTemplate(const QString& text) {
    if (text.isEmpty()) {
        // An empty field means no template; it is never parsed, so it cannot be refused.
        session_.nameTemplate.reset();
        templateMessage_->clear();
        showPreview();
        return;
    }
    std::string error;
    std::optional<naming::FileNameTemplate> parsed =
        naming::FileNameTemplate::parse(text.toStdString(), error);
    // The previous template stays in session_, and the preview is not refreshed.
    if (!parsed) {
        templateMessage_->setText(QString::fromStdString(error) +
                                  QStringLiteral("; the names stay as they were"));
        return;
    }
    templateMessage_->clear();
    session_.nameTemplate = std::move(parsed);
    showPreview();
}

void SessionDialog::showPreview() {
    namePreview_->setText(QStringLiteral("Next name: %1").arg(preview_(session_)));
}
