// Helpers for the window tests: a fresh simulated Kestrel camera and fresh process-wide
// state per test, the windows built as the program builds them, widgets by object name,
// modal message boxes closed from a timer, and actions run inside the live-view loop.
#pragma once

#include "heron_module_sim.h"
#include "kcsdk_sim.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class TForm1;

namespace app_test {

// The simulated Heron camera: the stand-in module linked into the working directory, where the
// program finds it, and its control. From the first call on, each reset resets it too.
heron_sim::Control& useHeronModule();

// Back to a fresh program: simulated cameras (no delays), shared values, quit mark, sleeps
// that return at once (moving the clock of the Heron waits on), debug output and standard
// output collected afresh, no settings remembered.
void resetProgramState();
// The program's settings file (in the folder of useSettingsFolder).
QString settingsFile();
// What the program wrote to the debug output since the reset.
const std::string& debugText();

// The stand-in Heron module linked into the working directory, reset, and its control: the
// next Form1 finds a Heron camera, and as many Kestrel cameras as given beside it. Call after
// resetProgramState; a test program that calls it once keeps the module for all its tests.
heron_sim::Control& useHeronCamera(int kestrelCameras = 0);

// Builds Form1 then Form2 (Form1's construction runs with the camera as simulated); Form2's
// aids are remembered in the program's settings, read afresh as at a start of the program.
void createWindows();
// Shows Form1 and waits until it is exposed.
void showMainWindow();
// Deletes both windows (the camera goes with Form1 when it is still there).
void destroyWindows();

QWidget* Form1Widget();

template <class T> T* widget(const char* name) {
    return Form1Widget() ? Form1Widget()->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Clicks a button of Form1 by name; returns when its handler has returned.
void click(const char* name);

// Closes every modal message box that appears while it lives, recording the texts and
// which other top-level windows were visible then.
class MessageBoxCloser : public QObject {
    Q_OBJECT

  public:
    MessageBoxCloser();
    QStringList texts;
    QStringList otherVisibleWindows;

  private:
    void poll();
    QTimer timer_;
};

// Runs action once inside the live-view loop, as soon as a frame is shown; after a
// time limit it ends live view instead and sets timedOut.
class InsideLiveView : public QObject {
    Q_OBJECT

  public:
    explicit InsideLiveView(std::function<void()> action, int framesFirst = 1);
    bool ran = false;
    bool timedOut = false;

  private:
    void poll();
    std::function<void()> action_;
    int framesFirst_;
    int framesSeen_ = 0;
    qint64 lastKey_ = 0;
    QTimer timer_;
    qint64 startedMs_;
};

// Clicks "LiveView" and closes Form1 from inside the loop once a frame is shown. True when the
// close ran there and the camera still lived right after it (it goes once the handler returns).
bool closeFromInsideLiveView();

// The calls the simulated camera received, by function name.
std::vector<kestrel_sim::Call> callsOf(const std::string& function);
// Index in the call log of the first call of the function, or -1.
int firstCallIndex(const std::string& function);

// The offscreen platform with one screen, configured through a file in directory: the size
// CAMERA_REMOTE_TEST_SCREEN gives ("WIDTHxHEIGHT"), else 2560 x 1440, wide enough for the
// main window at its own place. Call before the application object is made.
void useOffscreenScreen(const QString& directory);

// The program's settings (the user's configuration folder) in directory, so that a test starts
// from none and leaves the user's own alone. Call before the application object is made.
void useSettingsFolder(const QString& directory);

// A working directory of its own for the test program (pictures and movies land here).
class WorkingDirectory {
  public:
    WorkingDirectory();

  private:
    QTemporaryDir dir_;
};

} // namespace app_test

// main() of a window test: the program's application object on the offscreen platform.
#define CAMERA_REMOTE_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char** argv) {                                                              \
        const QTemporaryDir platformConfiguration;                                                 \
        app_test::useOffscreenScreen(platformConfiguration.path());                                \
        app_test::useSettingsFolder(platformConfiguration.path());                                 \
        CameraRemoteApplication application(argc, argv);                                           \
        app_test::WorkingDirectory workingDirectory;                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
