#include "tform2.h"

#include "aid_settings.h"
#include "aid_strip.h"
#include "control/camera_control.h"
#include "exception_display.h"
#include "image_view.h"
#include "tform1.h"
#include "ui_tform2.h"
#include "window_globals.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

TForm2::TForm2(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm2>()) {
    Form2 = this;
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    // The application ends with the main window, whether or not live view is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    ui->Image1->installEventFilter(this);
    aidStrip()->showSettings(renderer_.aids().settings(), renderer_.aids().onionSkin().share());
    aidStrip()->showMagnification(renderer_.magnifier().magnification());
    connect(aidStrip(), &AidStrip::actionClicked, this,
            [this](AidAction action) { runHandler([this, action] { runAid({action}); }); });
    if (control::CameraControl* control = control::CameraControl::current())
        connectCamera(*control);
    // It takes the focus while it shows: the main window's command keys work here too, but
    // for A, which here starts AF at the AF point.
    if (Form1 != nullptr)
        Form1->bindKeysIn(this, {QKeySequence(Qt::Key_A)});
}

TForm2::~TForm2() {
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::rememberAidsIn(ProgramSettings* settings) {
    settings_ = settings;
    if (settings_ == nullptr)
        return;
    const RememberedAids remembered = rememberedAids(*settings_);
    renderer_.aids().setSettings(remembered.settings);
    renderer_.aids().onionSkin().setShare(remembered.onionShare);
    aidStrip()->showSettings(remembered.settings, remembered.onionShare);
}

ImageView* TForm2::Image1() const {
    return ui->Image1;
}

AidStrip* TForm2::aidStrip() const {
    return ui->AidTools;
}

void TForm2::connectCamera(control::CameraControl& control) {
    control_ = &control;
    connect(&control, &control::CameraControl::commandFinished, this, &TForm2::takeLastPicture);
    connect(&control, &control::CameraControl::liveViewSwitched, this, &TForm2::liveViewSwitched);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    const AidKey key = aidKey(event->key(), event->modifiers());
    if (key.action == AidAction::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    runHandler([this, key] { runAid(key); });
}

// The wheel changes the onion skin's share while it is shown.
void TForm2::wheelEvent(QWheelEvent* event) {
    const int turn = event->angleDelta().y();
    if (!renderer_.aids().settings().onionSkin || turn == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    const AidAction action = turn > 0 ? AidAction::MoreOnionSkin : AidAction::LessOnionSkin;
    runHandler([this, action] { runAid({action}); });
}

// A left click in the picture places the AF point there.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Image1 && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            const QPointF at = press->position();
            runHandler([this, at] { placeAfPoint(at); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
