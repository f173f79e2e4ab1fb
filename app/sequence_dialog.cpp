/*
 * Builds a window of sequence fields and progress labels around a SequenceEngine. The fields start
 * from the remembered sequence and are written back on each Start, before the request is sent. The
 * engine's statusChanged, pictureSaved and finished signals keep the buttons, progress text, last
 * picture and summary current. A 100 ms ticker also refreshes the progress, but only while a
 * sequence runs. settings may be null; then nothing is remembered.
 */
#include "sequence_dialog.h"

#include "control/exposure_names.h"
#include "control/sequence_engine.h"
#include "program_settings.h"
#include "sequence_request_of.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 100;
constexpr QSize kPictureSize(240, 160);
constexpr int kMostSlots = 1000000;
// One week in seconds, the largest period or start delay the boxes accept.
constexpr double kLongestSeconds = 7 * 24 * 3600.0;

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QDoubleSpinBox* secondsBox(const char* name) {
    auto* box = named(new QDoubleSpinBox, name);
    box->setRange(0, kLongestSeconds);
    // Values are kept to tenths of a second.
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" s"));
    return box;
}

} // namespace

SequenceDialog::SequenceDialog(control::SequenceEngine& sequence, ProgramSettings* settings,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), sequence_(sequence), settings_(settings),
      ticker_(new QTimer(this)) {
    setObjectName(QStringLiteral("SequenceDialog"));
    setWindowTitle(QStringLiteral("Sequence"));
    auto* layout = new QVBoxLayout(this);
    // The window grows with the message's and the summary's lines (not wrapped, so that the
    // layout knows their height) rather than crowding the picture.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    buildFields();
    buildProgress();
    layout->addStretch();
    // showFields runs after both builders because it writes into the widgets they create.
    showFields(settings_ != nullptr ? rememberedSequence(*settings_) : SequenceFields{});
    ticker_->setInterval(kTickMs);
    connect(ticker_, &QTimer::timeout, this, &SequenceDialog::showStatus);
    // The ticker refreshes the countdown between engine signals; showStatus starts and stops it.
    connect(&sequence_, &control::SequenceEngine::statusChanged, this, &SequenceDialog::showStatus);
    connect(&sequence_, &control::SequenceEngine::pictureSaved, this, &SequenceDialog::showPicture);
    connect(&sequence_, &control::SequenceEngine::finished, this, &SequenceDialog::showSummary);
    // Called once here so the buttons match an engine that may already be running when the dialog
    // opens.
    showStatus();
}

void SequenceDialog::buildFields() {
    auto* form = new QFormLayout;
    period_ = secondsBox("SequencePeriod");
    form->addRow(QStringLiteral("Period (start to start)"), period_);
    count_ = named(new QSpinBox, "SequenceCount");
    count_->setRange(0, kMostSlots);
    untilStopped_ = named(new QCheckBox(QStringLiteral("until stopped")), "SequenceUntilStopped");
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(count_);
    countRow->addWidget(untilStopped_);
    form->addRow(QStringLiteral("Shots"), countRow);
    // Checking "until stopped" disables the count box. showFields also sets that state directly,
    // because setChecked emits toggled only on a change.
    connect(untilStopped_, &QCheckBox::toggled, count_, &QWidget::setDisabled);
    delay_ = secondsBox("SequenceDelay");
    form->addRow(QStringLiteral("Start delay"), delay_);
    toPc_ = named(new QRadioButton(QStringLiteral("to the PC")), "SequenceToPc");
    toCard_ = named(new QRadioButton(QStringLiteral("to the camera card")), "SequenceToCard");
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(toPc_);
    targetRow->addWidget(toCard_);
    form->addRow(QStringLiteral("Pictures"), targetRow);
    bracket_ = named(new QCheckBox(QStringLiteral("Bracket")), "SequenceBracket");
    bracketShots_ = named(new QComboBox, "SequenceBracketShots");
    for (int shots : {3, 5, 7, 9})
        bracketShots_->addItem(QStringLiteral("%1 shots").arg(shots), shots);
    bracketStep_ = named(new QComboBox, "SequenceBracketStep");
    for (int thirds = 1; thirds <= 9; ++thirds)
        bracketStep_->addItem(control::exposureName(thirds).mid(1) + QStringLiteral(" EV"), thirds);
    auto* bracketRow = new QHBoxLayout;
    bracketRow->addWidget(bracket_);
    bracketRow->addWidget(bracketShots_);
    bracketRow->addWidget(bracketStep_);
    form->addRow(QStringLiteral("Exposure"), bracketRow);
    // layout() is the QVBoxLayout made in the constructor, so the cast holds only while
    // buildFields runs after that layout is set.
    static_cast<QVBoxLayout*>(layout())->addLayout(form);
}

void SequenceDialog::buildProgress() {
    start_ = named(new QPushButton(QStringLiteral("Start")), "SequenceStart");
    stop_ = named(new QPushButton(QStringLiteral("Stop")), "SequenceStop");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    connect(start_, &QPushButton::clicked, this, &SequenceDialog::StartClick);
    connect(stop_, &QPushButton::clicked, this, &SequenceDialog::StopClick);
    message_ = named(new QLabel, "SequenceMessage");
    progress_ = named(new QLabel, "SequenceProgress");
    picture_ = named(new QLabel, "SequencePicture");
    // A fixed size keeps the window from resizing with each picture; showPicture scales images to
    // fit it.
    picture_->setFixedSize(kPictureSize);
    picture_->setAlignment(Qt::AlignCenter);
    pictureName_ = named(new QLabel, "SequencePictureName");
    summary_ = named(new QLabel, "SequenceSummary");
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addLayout(buttons);
    for (QWidget* widget : {static_cast<QWidget*>(message_), static_cast<QWidget*>(progress_),
                            static_cast<QWidget*>(picture_), static_cast<QWidget*>(pictureName_),
                            static_cast<QWidget*>(summary_)})
        column->addWidget(widget);
}

void SequenceDialog::showFields(const SequenceFields& fields) {
    period_->setValue(fields.period);
    count_->setValue(fields.count);
    untilStopped_->setChecked(fields.untilStopped);
    count_->setDisabled(fields.untilStopped);
    delay_->setValue(fields.delay);
    (fields.toCard ? toCard_ : toPc_)->setChecked(true);
    bracket_->setChecked(fields.bracket);
    // findData gives -1 for a value not in the list, such as a remembered 4 shots, and max turns
    // that into the first item.
    bracketShots_->setCurrentIndex(std::max(bracketShots_->findData(fields.bracketShots), 0));
    bracketStep_->setCurrentIndex(std::max(bracketStep_->findData(fields.bracketStepThirds), 0));
}

SequenceFields SequenceDialog::fields() const {
    SequenceFields fields;
    fields.period = period_->value();
    fields.count = count_->value();
    fields.untilStopped = untilStopped_->isChecked();
    fields.delay = delay_->value();
    // Only toCard is stored. The two radio buttons share a parent and are auto-exclusive, so toPc
    // is its opposite.
    fields.toCard = toCard_->isChecked();
    fields.bracket = bracket_->isChecked();
    fields.bracketShots = bracketShots_->currentData().toInt();
    fields.bracketStepThirds = bracketStep_->currentData().toInt();
    return fields;
}

// A refused request shows why and starts nothing; the warnings of one adjusted show with it.
void SequenceDialog::StartClick() {
    // The choices are remembered before the start is tried, so even a refused request is kept for
    // next time.
    const SequenceFields chosen = fields();
    if (settings_ != nullptr)
        rememberSequence(*settings_, chosen);
    const control::PlanCheck check = sequence_.start(sequenceRequestOf(chosen));
    if (!check.plan) {
        message_->setText(check.refusal);
        return;
    }
    // An accepted start replaces any earlier message with its warnings, which may be empty. It
    // also clears the last run's summary and picture.
    message_->setText(check.warnings.join(QLatin1Char('\n')));
    summary_->clear();
    picture_->clear();
    pictureName_->clear();
}

void SequenceDialog::StopClick() {
    sequence_.stop();
}

// "12 / 200, next in 3.4 s" while waiting, "shooting" while a slot is shot.
void SequenceDialog::showStatus() {
    const control::SequenceStatus status = sequence_.status();
    // Stop is off while stopping, so a second Stop cannot be sent during the shot in progress.
    start_->setEnabled(!status.running);
    stop_->setEnabled(status.running && !status.stopping);
    if (!status.running) {
        ticker_->stop();
        progress_->clear();
        return;
    }
    if (!ticker_->isActive())
        ticker_->start();
    // A planned count of 0 shows the count done alone, "12, shooting" rather than "12 / 0".
    QString text = status.planned == 0
                       ? QString::number(status.done)
                       : QStringLiteral("%1 / %2").arg(status.done).arg(status.planned);
    if (status.stopping)
        text += QStringLiteral(", stopping after the shot in progress");
    else if (status.nextIn)
        text += QStringLiteral(", next in %1 s").arg(*status.nextIn, 0, 'f', 1);
    else
        text += QStringLiteral(", shooting");
    // Skipped slots are added last, as in "12 / 200, next in 3.4 s (2 skipped)".
    if (status.skipped > 0)
        text += QStringLiteral(" (%1 skipped)").arg(status.skipped);
    progress_->setText(text);
}

// The picture as a small image read from its file; a picture on the camera card has none.
void SequenceDialog::showPicture(const control::SequencePicture& picture) {
    const QString exposure = control::exposureName(picture.exposureThirds) + QStringLiteral(" EV");
    // A picture kept on the camera card arrives with an empty file name, so only its exposure is
    // shown.
    if (picture.file.name.isEmpty()) {
        picture_->setText(QStringLiteral("on the camera card"));
        pictureName_->setText(exposure);
        return;
    }
    QImageReader reader(picturePath(picture.file.name));
    const QSize size = reader.size();
    // The scaled size is set before read so the reader decodes straight to the small size; 6000 by
    // 4000 becomes 240 by 160. If the size cannot be read, the image stays full size.
    if (size.isValid())
        reader.setScaledSize(size.scaled(kPictureSize, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // A file that cannot be decoded shows "can't display" in place of the picture, but its name
    // still shows below.
    if (image.isNull())
        picture_->setText(QStringLiteral("can't display"));
    else
        picture_->setPixmap(QPixmap::fromImage(image));
    pictureName_->setText(QStringLiteral("%1 (%2)").arg(picture.file.name, exposure));
}

void SequenceDialog::showSummary(const control::SequenceSummary& summary) {
    summary_->setText(summary.text());
    // Refreshed here too, so Start comes back on when the run ends.
    showStatus();
}

QString SequenceDialog::picturePath(const QString& name) const {
    const QString folder = sequence_.summary().folder;
    // With no folder in the summary, the name is used as given, relative to the working directory.
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}
