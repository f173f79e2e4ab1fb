// TForm1: the main window "Camera Remote Control". Its construction creates the command layer
// (and with it the camera facade) and decides the active vendor; its handlers pass the user's
// commands (capture, live view, movie, focus, settings, vendor switch) to the command layer,
// and it shows what the command layer signals, whoever asked for the command. It also runs
// live view and the movie timer for commands that come from elsewhere. UI thread only;
// handlers that wait for the camera run nested event loops, so others can run inside them.
#pragma once

#include "anchor_layout.h"
#include "control/camera_control.h"
#include "control/window_host.h"
#include "state/wait_limits.h"

#include <QElapsedTimer>
#include <QKeySequence>
#include <QList>
#include <QSizeF>
#include <QWidget>
#include <cstdint>
#include <memory>

class MainWindowShortcuts;
class QComboBox;
class QTimer;
class ProgramSettings;
class SequenceDialog;
class SessionPanel;
struct WindowState;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget, private control::WindowHost {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // False when construction found no camera ("Camera lookup failure"): the program ends.
    bool cameraFound() const { return cameraFound_; }
    // The program's command layer.
    control::CameraControl& cameraControl() { return *control_; }
    // Where the camera's files go: the "Session" button and the status line.
    SessionPanel& session() { return *sessionPanel; }
    // Longest wait of the movie stop for the movie's transfer to end.
    int movieTransferTimeoutMs = kMovieWaitLimitMs;
    // Pause of the live-view loop before it asks again for a frame the camera did not have
    // (about one frame period).
    int liveViewRetryMs = 33;

    // The window as the user left it in an earlier run, before it is shown: its place and size
    // where the frame fits a screen whole, the camera chosen of two (when both are connected),
    // the movie's automatic stop. What the state lacks stays as the construction made it.
    void restoreState(const WindowState& state);
    // The same, to remember; the camera only when the user could choose one.
    WindowState stateToRemember() const;

    // The command keys work in that window too (the live-view window), but for the keys it
    // gives a meaning of its own.
    void bindKeysIn(QWidget* window, const QList<QKeySequence>& keptByWindow = {});

    // Shows where the remote API answers and its token, along the window's bottom edge.
    void showRemoteAccess(const QString& text);

    // Close of the window: live view off, camera destroyed once no handler uses it.
    void FormClose();

    // Capture commands
    void ToBoxClick();
    void ToFileClick();
    void BothClick();
    void ColorButton1Click();
    // Live view
    void LiveViewClick();
    // Movie recording
    void MovieClick();
    void Timer1Timer();
    void SpinEditButton1UpClick();
    void SpinEditButton1DownClick();
    void SpinEditButton2UpClick();
    void SpinEditButton2DownClick();
    // Settings and vendor switch
    void ISOChange();
    void CompLevelChange();
    void Image_SizeChange();
    void White_BalanceChange();
    void LiveAFMainChange();
    void LiveAFSubChange();
    void ExposureChange();
    void KestrelClick();
    void HeronClick();
    void fillIsoAndQualityLists();
    void fillKestrelLists();
    void fillHeronLists();
    // Sequences: the "Sequence" dialog, made at its first opening.
    void SequenceClick();
    // Where the "Sequence" dialog remembers its values (none: nowhere); before its opening.
    void rememberSequencesIn(ProgramSettings* settings) { sequenceSettings_ = settings; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeWindow();
    bool chooseVendor();
    void anchorColumn();
    void connectHandlers();
    void bindKeys();
    void connectList(QComboBox* list, void (TForm1::*handler)());
    void runCommand(void (TForm1::*handler)());
    void connectDisplay();

    // What the command layer signals, shown.
    void showTransferProgress(int percentage);
    void showBatteryBar(int32_t level);
    void showSavedFile(control::Command which, const control::SavedFile& file);
    void showCommandResult(const control::CommandResult& result);
    void showLiveViewSwitched(bool on);
    void showMovieStarted();
    void showMovieStopped();
    void showActiveCamera(control::Make make);
    void showSelectedSetting(control::Setting setting, int position);

    void showCameraName();
    void applyBatteryRule();
    void showCapturedPicture(const QByteArray& picture);
    void showFileNames(const control::CommandResult& result);
    void showBothFileNames(const control::CommandResult& result);
    void showBodyShot(const control::CommandResult& result);
    void runLiveViewLoop(const control::CameraUse& use, QSizeF view);
    void liveViewCycle(const control::CameraUse& use, int centreX, int centreY);
    bool showLiveViewFrame(const control::LiveViewFrame& frame, int centreX, int centreY);
    void startRecording();
    void hideHeronControls(bool hidden);
    QComboBox* settingList(control::Setting setting) const;

    // Live view and the movie asked for from elsewhere, run as clicks would run them.
    void startLiveView() override;
    void stopLiveView() override;
    void startMovie() override;
    void stopMovie() override;

    std::unique_ptr<Ui::TForm1> ui;
    QTimer* Timer1;
    QElapsedTimer stopwatch;
    AnchorLayout anchors;
    std::unique_ptr<control::CameraControl> control_;
    SequenceDialog* sequenceDialog_ = nullptr;
    ProgramSettings* sequenceSettings_ = nullptr;
    // A live-view frame loop runs (a click's or one asked for elsewhere).
    bool liveViewLoopRunning_ = false;
    SessionPanel* sessionPanel;
    MainWindowShortcuts* shortcuts_;
    bool cameraFound_ = false;
};
