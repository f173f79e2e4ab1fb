// TForm2: the "Live View" window. It shows the frames of the live-view loop in Image1,
// stretched to 640 x 360; the user cannot close or minimise it from its title bar. Under the
// picture a tool strip holds the live-view aids; their keys work whenever the window has focus
// (see aid_keys.h), a click in the picture moves the camera's AF point there. The aids' states
// are remembered in the program's settings. UI thread only.
#pragma once

#include "aid_keys.h"
#include "control/camera_control.h"
#include "control/lens_control.h"
#include "live_view_renderer.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class AidStrip;
class ImageView;
class ProgramSettings;

namespace Ui {
class TForm2;
}

class TForm2 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    ImageView* Image1() const;
    AidStrip* aidStrip() const;
    // Turns the live-view loop's frames into the pictures shown, with the aids.
    LiveViewRenderer& liveViewRenderer() { return renderer_; }

    // The aids' states from these settings, and each change written to them; without settings
    // the aids start off and nothing is remembered.
    void rememberAidsIn(ProgramSettings* settings);

    // What a key or a strip button asks for.
    void runAid(AidKey key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connectCamera(control::CameraControl& control);
    bool changeAids(AidAction action);
    void magnify();
    void magnifyOff();
    void moveMagnified(aids::RegionStep step);
    void driveFocus(control::FocusDirection direction, control::FocusStepSize size);
    void autoFocus();
    void placeAfPoint(QPointF at);
    void takeLastPicture(const control::CommandResult& result);
    void liveViewSwitched(bool on);
    void aidsChanged();
    void reportLens(const QString& failure);

    std::unique_ptr<Ui::TForm2> ui;
    LiveViewRenderer renderer_;
    ProgramSettings* settings_ = nullptr;
    // The program's command layer, while there is one.
    QPointer<control::CameraControl> control_;
};
