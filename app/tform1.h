// TForm1: the main window "Camera Remote Control". Its construction creates the camera
// facade and decides the active vendor; its handlers carry out the user's commands
// (capture, live view, movie, focus, settings, vendor switch). UI thread only; handlers
// that wait for the camera run nested event loops, so others can run inside them.
#pragma once

#include "anchor_layout.h"
#include "camera_lifetime.h"
#include "running_commands.h"
#include "state/wait_limits.h"

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

class QComboBox;
class QTimer;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // False when construction found no camera ("Camera lookup failure"): the program ends.
    bool cameraFound() const { return cameraFound_; }
    // Longest wait of the movie stop for the movie's transfer to end.
    int movieTransferTimeoutMs = kMovieWaitLimitMs;
    // Pause of the live-view loop before it asks again for a frame the camera did not have
    // (about one frame period).
    int liveViewRetryMs = 33;
    // Moves the transfer bar (the drivers' progress functions call this through Form1).
    void showTransferProgress(uint32_t percentage);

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
    void KestrelClick();
    void HeronClick();
    void fillIsoAndQualityLists();
    void fillKestrelLists();
    void fillHeronLists();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeWindow();
    bool chooseVendor();
    void anchorColumn();
    void connectHandlers();
    void connectList(QComboBox* list, void (TForm1::*handler)());
    void runCommand(void (TForm1::*handler)());
    static void destroyCamera();

    void showCameraName();
    void showBatteryBar(int32_t level);
    void applyBatteryRule();
    void showCapturedPicture();
    void switchLiveViewOff();
    void liveViewCycle(const CameraUse& use, int centreX, int centreY);
    void releasePreviousFrame();
    bool showLiveViewFrame(int centreX, int centreY);
    void startRecording();
    void stopRecording(const CameraUse& use);
    bool waitForMovieTransfer(const CameraUse& use);
    void hideHeronControls(bool hidden);
    bool switchRefused() const;

    std::unique_ptr<Ui::TForm1> ui;
    QTimer* Timer1;
    QElapsedTimer stopwatch;
    AnchorLayout anchors;
    CameraLifetime cameraLifetime;
    RunningCommands runningCommands;
    bool cameraFound_ = false;
};
