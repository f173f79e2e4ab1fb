// Movie recording: the round "Movie" button, the 250 ms timer with the automatic stop and
// the spin buttons of the recording limit.
#include "exception_display.h"
#include "movie_timing.h"
#include "platform/message_loop.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "window_globals.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

constexpr QRgb kRecordingFill = 0xFF000000;
constexpr QRgb kStoppedFill = 0xFFFF0000;
constexpr int kTickInterval = 250;

QString decimal(int32_t value) {
    return QString::number(value);
}

} // namespace

void TForm1::MovieClick() {
    const control::CameraUse use(control_->lifetime());
    if (!use)
        return;
    control_->reportBattery();
    if (control_->movieRecording())
        control_->stopMovie(movieTransferTimeoutMs);
    else
        startRecording();
}

// The limit is read before the camera starts: a limit that is no number raises here, and
// nothing has started (no recording without its automatic stop and time display).
void TForm1::startRecording() {
    const bool automaticStop = ui->CheckBox1->isChecked();
    const int32_t tickLimit =
        automaticStop
            ? movieTickLimit({parseDecimal(ui->Edit1->text()), parseDecimal(ui->Edit2->text())})
            : 0;
    control_->startMovie();
    if (automaticStop)
        movieTicks = tickLimit;
    stopwatch.restart();
    Timer1->setInterval(kTickInterval);
    Timer1->start();
}

void TForm1::showMovieStarted() {
    ui->Movie->setBackgroundFill(QColor::fromRgba(kRecordingFill));
}

// The recording has stopped; the wait for its movie follows.
void TForm1::showMovieStopped() {
    Timer1->stop();
    ui->Movie->setBackgroundFill(QColor::fromRgba(kStoppedFill));
}

// A movie asked for elsewhere starts and stops as a click would start and stop it: with the
// automatic stop and the time display when it starts.
void TForm1::startMovie() {
    runHandler([this] {
        if (!control_->movieRecording())
            MovieClick();
    });
}

void TForm1::stopMovie() {
    runHandler([this] {
        if (control_->movieRecording())
            MovieClick();
    });
}

// Inside a wait for a camera the automatic stop, a camera command, is left to the first tick
// after the wait; the count and the time go on.
void TForm1::Timer1Timer() {
    movieTicks = countDownTick(movieTicks);
    if (ui->CheckBox1->isChecked() && movieTicks < 0 && !platform::restrictedDispatchActive())
        MovieClick();
    const qint64 elapsed = stopwatch.isValid() ? stopwatch.elapsed() : 0;
    ui->Label3->setText(recordingTimeText(
        static_cast<int32_t>(std::min<qint64>(elapsed, std::numeric_limits<int32_t>::max()))));
}

void TForm1::SpinEditButton1UpClick() {
    ui->Edit1->setText(decimal(minutesUp(parseDecimal(ui->Edit1->text()))));
}

void TForm1::SpinEditButton1DownClick() {
    ui->Edit1->setText(decimal(minutesDown(parseDecimal(ui->Edit1->text()))));
}

// The seconds buttons read the minutes only when they carry or borrow.
void TForm1::SpinEditButton2UpClick() {
    const int32_t seconds = parseDecimal(ui->Edit2->text());
    const bool carries = secondsUpCarries(seconds);
    const MovieLimit next = secondsUp({carries ? parseDecimal(ui->Edit1->text()) : 0, seconds});
    if (carries)
        ui->Edit1->setText(decimal(next.minutes));
    ui->Edit2->setText(decimal(next.seconds));
}

void TForm1::SpinEditButton2DownClick() {
    const int32_t seconds = parseDecimal(ui->Edit2->text());
    const bool borrows = secondsDownBorrows(seconds);
    const MovieLimit next = secondsDown({borrows ? parseDecimal(ui->Edit1->text()) : 0, seconds});
    if (borrows)
        ui->Edit1->setText(decimal(next.minutes));
    ui->Edit2->setText(decimal(next.seconds));
}
