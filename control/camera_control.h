// CameraControl: the command layer, one per program. It creates the camera facade and owns its
// lifetime, knows the cameras, and carries out every camera operation of the windows, the
// remote API and sequences, telling what happens through Qt signals (the window shows a result
// from these signals, whoever asked for the command).
//
// Sequences (sequence()) use the guarded requests like any other caller.
//
// Two ways in. The operations (takePicture, stopMovie, ...) block in the drivers' nested waits
// as the window's handlers always have, so another operation may run inside a wait. The
// guarded requests (request, requestSetting, requestSwitch) are refused at once while another
// command runs; they never queue. UI thread only.
#pragma once

#include "camera_lifetime.h"
#include "command_types.h"
#include "live_view_frame.h"
#include "naming/file_namer.h"
#include "running_commands.h"
#include "state/wait_limits.h"

#include <QObject>
#include <cstdint>
#include <functional>

namespace control {

class BodyShotWatch;
class FrameLoop;
class SequenceEngine;
class WindowHost;

class CameraControl : public QObject {
    Q_OBJECT

  public:
    // Creates the camera facade: both drivers open the first camera of their make.
    explicit CameraControl(QObject* parent = nullptr);
    ~CameraControl() override;
    CameraControl(const CameraControl&) = delete;
    CameraControl& operator=(const CameraControl&) = delete;

    // The program's command layer; null before it is made and after it is gone.
    static CameraControl* current();

    // The cameras.
    int cameraCount() const;
    bool present(Make make) const;
    // Kestrel or Heron once one camera is chosen; None while none is.
    Make activeMake() const;
    // With two cameras the Kestrel camera starts as the active one.
    void chooseFirstCamera();
    // The active camera's name, read through the facade.
    QString cameraName();
    QString modelName(Make make) const;
    // The battery level read now: 0 to 100, -1 on mains power.
    int32_t batteryLevel();
    int32_t batteryLevel(Make make);
    // The active camera's level, read now and signalled (batteryLevelRead).
    int32_t reportBattery();

    // A command runs (nested waits included).
    bool busy() const { return commands_.any(); }
    // Some operation is using the camera (the window's live-view loop included).
    bool cameraInUse() const { return lifetime_.usesInProgress() > 0; }
    bool movieRecording() const;
    bool liveViewRunning() const;

    CameraLifetime& lifetime() { return lifetime_; }
    // The session both drivers write their files into; it outlives the camera.
    naming::FileNamer& fileNamer() { return fileNamer_; }
    const std::filesystem::path& sessionFolder() const { return fileNamer_.session().folder; }
    bool closing() const { return lifetime_.closing(); }
    // The program closes: live view off, each camera signalled as removed, the camera
    // destroyed once no operation uses it.
    void close();

    // Operations. Each returns its result and signals commandStarted, then commandFinished
    // (nothing further once the program closes inside a wait).
    CommandResult takePicture();
    CommandResult takePictureToFile();
    // A shot that stays on the camera card: no file on the PC.
    CommandResult takePictureToCard();
    // The active camera refused the last shot because it could not shoot then (a movie
    // recording, say) rather than failing it.
    bool lastShotRefusedBusy() const;
    CommandResult takeBoth();
    CommandResult autoFocus();
    void liveViewOn();
    // Every switch-off: the camera's live view, the flag, the last frame.
    void liveViewOff();
    // Releases the previous frame, then fetches the next one.
    LiveViewFrame fetchLiveViewFrame();
    CommandResult startMovie();
    // Stops the recording and waits until the movie has arrived on the PC, at most
    // transferLimitMs after the stop ("transfer error" when it did not).
    CommandResult stopMovie(int transferLimitMs);
    // False when refused: the camera is the active one already, or a command runs, or a movie
    // records (their pictures and movie belong to the camera they started with).
    bool switchCamera(Make make);
    bool settingAvailable(Setting setting) const;
    // The active camera's entries, listed afresh.
    SettingChoices choices(Setting setting);
    // Sets the entry at position (as the window's list reports it, -1 for none).
    void select(Setting setting, int position);
    // The active camera's exposure compensation steps, listed afresh.
    ExposureSteps exposureSteps();
    // Sets the step of thirds as a choice in the list would; false when the camera does not
    // list it or does not have it in force afterwards.
    bool setExposure(int thirds);
    // The same while the program closes, as long as the camera is there: the last work before
    // it goes (never inside a wait for a camera).
    bool putBackExposure(int thirds);
    // Selects each setting's current entry, as the window's lists do when they fill (the
    // quality's files per shot follow): at start and after a switch without a window.
    void applyCurrentSettings();

    // Pictures taken with a camera's own shutter button. bodyShotsWaiting asks the camera (a
    // Heron camera is polled); fetchBodyShots writes them into the session and signals like a
    // capture (Command::BodyShot): the files, the last one's bytes as the picture. Between
    // commands only: the watch calls them when the camera is free.
    bool bodyShotsWaiting(Make make);
    CommandResult fetchBodyShots(Make make);

    // Guarded requests: Busy at once while a command runs or a camera wait dispatches.
    bool refusesRequests() const;
    CommandResult request(Command which);
    CommandResult requestSetting(Setting setting, int position);
    // The entry of that name in the camera's list (Invalid when the list has none).
    CommandResult requestSettingValue(Setting setting, const QString& value);
    CommandResult requestSwitch(Make make);
    // Live view and the movie asked for by request run through the host (the main window)
    // when there is one.
    void setWindowHost(WindowHost* host) { host_ = host; }

    // liveViewFrameFetched is signalled only while someone has subscribed.
    void subscribeFrames() { ++frameSubscribers_; }
    void unsubscribeFrames() { --frameSubscribers_; }

    // Limits of live view and the movie asked for without a window.
    int movieTransferLimitMs = kMovieWaitLimitMs;
    int liveViewRetryMs = 33;

    // Interval shooting and bracketing on the active camera.
    SequenceEngine& sequence() { return *sequence_; }

    // The drivers' transfer progress (0 to 100).
    void reportTransferProgress(uint32_t percentage);

  signals:
    void commandStarted(control::Command which, control::Make make);
    // 0 when a command's transfer starts, then as data arrives.
    void transferProgress(int percentage);
    void fileSaved(control::Command which, const control::SavedFile& file);
    // A command carried out: done, or failed with the text the window shows.
    void commandFinished(const control::CommandResult& result);
    void errorOccurred(control::Command which, const QString& text);
    void batteryLevelRead(int level);
    void liveViewSwitched(bool on);
    // The camera's own encoded frame, only while subscribed.
    void liveViewFrameFetched(const QByteArray& frame);
    void movieStarted();
    void movieStopped();
    void activeMakeChanged(control::Make make);
    // A camera is no longer there for commands (the program closes).
    void cameraRemoved(control::Make make);
    void settingSelected(control::Setting setting, int position);
    // No command runs any more (posted after the last one ended).
    void idle();

  private:
    static void destroyCamera();
    void commandsEnded();
    CommandResult begin(Command which, Make make);
    // Adds the files to the result, each signalled as it is added.
    void addFiles(CommandResult& result, const QList<SavedFile>& files);
    CommandResult finish(CommandResult result);
    CommandResult fail(CommandResult result, const QString& text);
    // The program closed inside the command's wait (or before it): nothing more is signalled.
    static CommandResult closed(CommandResult result);
    static CommandResult closed(Command which);
    bool waitForMovieTransfer(const CameraUse& use, int limitMs);
    void releasePreviousFrame();
    LiveViewFrame currentFrame() const;
    // A result of no camera work: a refusal, or a request with nothing left to do.
    CommandResult answer(Command which, CommandResult::Outcome outcome, const QString& text);
    CommandResult requestLiveView(bool on);
    CommandResult requestMovie(bool start);
    CommandResult hostedResult(Command which, const std::function<void()>& run);

    naming::FileNamer fileNamer_;
    CameraLifetime lifetime_;
    RunningCommands commands_;
    WindowHost* host_ = nullptr;
    FrameLoop* frameLoop_ = nullptr;
    BodyShotWatch* bodyShotWatch_ = nullptr;
    SequenceEngine* sequence_ = nullptr;
    QStringList qualityNames_;
    int frameSubscribers_ = 0;
    bool idlePending_ = false;
};

} // namespace control
