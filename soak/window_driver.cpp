/*
 * Drives the main window through its own widgets, found by object name under Form1, and reads each
 * step's outcome from the text a label holds afterwards. Each capture or movie action clears its
 * label first, so an empty label afterwards means the window showed nothing. A timer started with
 * the driver closes whatever modal message box is active and keeps its text. Live view runs
 * through a StageRunner, which counts new frames in Form2's image and fires the caller's stages
 * between them. The driver appends a last stage that stops live view.
 */
#include "window_driver.h"

#include "camera/camera.h"
#include "image_view.h"
#include "platform/message_loop.h"
#include "sim_media/content_hash.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace soak {
namespace {

constexpr int kCloserIntervalMs = 5;
// Live view moves on to its next stage when no new frame came for this long.
constexpr qint64 kFrameStallMs = 1000;
// Longest wait for the "Auto" timer to stop a recording and for its movie to arrive.
constexpr qint64 kAutoStopLimitMs = 60000;

// Null when Form1 is gone or no child has the name; the callers that check then do nothing.
template <class T> T* child(const char* name) {
    return Form1 != nullptr ? Form1->findChild<T*>(QLatin1String(name)) : nullptr;
}

// The two error texts map to errors, an empty label to Silent, and any other text, such as a size
// or file name, to Done.
Outcome outcomeOf(const QString& text) {
    if (text == QLatin1String("capture error"))
        return Outcome::CaptureError;
    if (text == QLatin1String("transfer error"))
        return Outcome::TransferError;
    return text.isEmpty() ? Outcome::Silent : Outcome::Done;
}

// Counts the frames the live-view window shows and runs the stages between them, never
// inside a wait for a camera (a stage's click would run only after it).
class StageRunner {
  public:
    explicit StageRunner(std::vector<LiveViewStage> stages) : stages_(std::move(stages)) {
        sinceFrame_.start();
        // With interval 0, poll runs each time the event loop has nothing else to do, including
        // inside the loop that the LiveView click keeps running.
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(0);
    }
    // Runs what is left once the loop has ended.
    void finish() {
        // The timer stops first, so a stage whose click processes events cannot trigger poll.
        timer_.stop();
        while (next_ < stages_.size())
            stages_[next_++].act();
    }

  private:
    void poll() {
        // No stage fires while a message box is up or during the platform's restricted dispatch,
        // so its click never waits behind a camera.
        if (QApplication::activeModalWidget() != nullptr || next_ >= stages_.size() ||
            platform::restrictedDispatchActive())
            return;
        const QImage& image = Form2->Image1()->image();
        // A new frame shows as a changed cacheKey; a null image counts nothing.
        if (!image.isNull() && image.cacheKey() != lastKey_) {
            lastKey_ = image.cacheKey();
            ++frames_;
            sinceFrame_.restart();
        }
        // A stage fires after its frame count or after 1 s without a new frame, e.g. a 3-frame
        // stage fires at the third new frame or at the stall.
        if (frames_ < stages_[next_].frames && !sinceFrame_.hasExpired(kFrameStallMs))
            return;
        frames_ = 0;
        sinceFrame_.restart();
        stages_[next_++].act();
    }

    std::vector<LiveViewStage> stages_;
    size_t next_ = 0;
    int frames_ = 0;
    qint64 lastKey_ = 0;
    QElapsedTimer sinceFrame_;
    QTimer timer_;
};

} // namespace

WindowDriver::WindowDriver() {
    connect(&closer_, &QTimer::timeout, this, &WindowDriver::closeMessageBox);
    closer_.start(kCloserIntervalMs);
}

void WindowDriver::closeMessageBox() {
    // This runs from the timer even inside a box's own event loop.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    messages_ << box->text();
    // done ends the box's exec, so the code that opened it carries on.
    box->done(QMessageBox::Ok);
}

void WindowDriver::click(const char* name) {
    if (auto* button = child<QAbstractButton>(name))
        button->click();
}

void WindowDriver::clearLabel(const char* name) {
    if (auto* text = child<QLabel>(name))
        text->clear();
}

QString WindowDriver::label(const char* name) const {
    const auto* text = child<QLabel>(name);
    return text != nullptr ? text->text() : QString();
}

void WindowDriver::select(Vendor vendor) {
    const char* name = vendor == Vendor::Kestrel ? "Kestrel" : "Heron";
    auto* button = child<QAbstractButton>(name);
    // Only an unchecked button is clicked, so choosing the camera already selected leaves the
    // window alone.
    if (button != nullptr && !button->isChecked())
        button->click();
}

QStringList WindowDriver::entries(const char* list) const {
    QStringList texts;
    if (const auto* box = child<QComboBox>(list))
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    return texts;
}

void WindowDriver::choose(const char* list, int index) {
    if (auto* box = child<QComboBox>(list))
        box->setCurrentIndex(index);
}

Outcome WindowDriver::takePicture(std::optional<Fingerprint>& shown) {
    clearLabel("Label1");
    click("ToBox");
    const Outcome outcome = captureOutcome();
    // The bytes delivered into memory are fingerprinted by size and content hash, so the
    // verification can count the picture as shown rather than lost.
    if (outcome == Outcome::Done && theCamera != nullptr) {
        const unsigned char* bytes = theCamera->getImageBuffer();
        const auto size = static_cast<uint32_t>(theCamera->getImageBufferSize());
        if (bytes != nullptr)
            shown = Fingerprint{size, sim_media::contentHash(bytes, size)};
    }
    return outcome;
}

Outcome WindowDriver::toFile() {
    clearLabel("Label1");
    click("ToFile");
    const Outcome outcome = captureOutcome();
    // To File may leave Label1 empty on success, so Silent counts as Done.
    return outcome == Outcome::Silent ? Outcome::Done : outcome;
}

Outcome WindowDriver::both() {
    clearLabel("Label1");
    clearLabel("Label2");
    clearLabel("Label7");
    click("Both");
    const Outcome outcome = captureOutcome();
    return outcome == Outcome::Silent ? Outcome::Done : outcome;
}

void WindowDriver::autoFocus() {
    click("ColorButton1");
}

void WindowDriver::startMovie() {
    // Clicks only when no recording is running, since "Movie" toggles.
    if (!movieRecording)
        click("Movie");
}

Outcome WindowDriver::stopMovie() {
    clearLabel("Label2");
    if (movieRecording)
        click("Movie");
    return movieOutcome();
}

Outcome WindowDriver::autoStoppedMovie() {
    child<QCheckBox>("CheckBox1")->setChecked(true);
    child<QLineEdit>("Edit1")->setText(QStringLiteral("0"));
    child<QLineEdit>("Edit2")->setText(QStringLiteral("0"));
    clearLabel("Label2");
    click("Movie");
    QElapsedTimer waited;
    waited.start();
    // Waits up to 60 s, in slices of at most 50 ms, until the recording stops and Label2 holds
    // text.
    while ((movieRecording || label("Label2").isEmpty()) && !waited.hasExpired(kAutoStopLimitMs))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    child<QLineEdit>("Edit2")->setText(QStringLiteral("20"));
    // If the timer has not stopped it within the limit, the recording is stopped by hand.
    if (movieRecording)
        return stopMovie();
    return movieOutcome();
}

void WindowDriver::liveView(std::vector<LiveViewStage> stages) {
    // Needing one frame, this stage stops live view on the next frame or stall after the caller's
    // stages.
    stages.push_back({1, [this] {
                          if (liveViewRunning)
                              click("LiveView");
                      }});
    StageRunner runner(std::move(stages));
    click("LiveView");
    runner.finish();
    // Stops live view if it is still running once all stages have run.
    if (liveViewRunning)
        click("LiveView");
}

Outcome WindowDriver::captureOutcome() const {
    return outcomeOf(label("Label1"));
}

Outcome WindowDriver::movieOutcome() const {
    return outcomeOf(label("Label2"));
}

QString WindowDriver::movieFileName() const {
    return label("Label2");
}

} // namespace soak
