#include "tform1.h"

#include "exception_display.h"
#include "main_window_shortcuts.h"
#include "platform/message_loop.h"
#include "session_panel.h"
#include "ui_tform1.h"
#include "window_globals.h"
#include "window_placement.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int kFormLeft = 669;
constexpr int kFormTop = 70;
constexpr int kTimer1Interval = 100;
constexpr int32_t kMainsPower = -1;

QString styleSheetResource() {
    QFile file(QStringLiteral(":/styles/camera_remote.qss"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), Timer1(new QTimer(this)) {
    Form1 = this;
    Q_INIT_RESOURCE(app);
    ui->setupUi(this);
    setStyleSheet(styleSheetResource());
    ensurePolished();
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimer1Interval);
    ui->Edit1->setTextMargins(0, 0, ui->SpinEditButton1->width(), 0);
    ui->Edit2->setTextMargins(0, 0, ui->SpinEditButton2->width(), 0);
    anchorColumn();
    connectHandlers();
    bindKeys();
    placeWindow();
    control_ = std::make_unique<control::CameraControl>();
    sessionPanel = new SessionPanel(ui->Session, ui->SessionStatus, *control_, this);
    connectDisplay();
    if (!chooseVendor())
        return;
    cameraFound_ = true;
    Timer1->stop();
    stopwatch.invalidate();
    showCameraName();
    ui->transferprogress->setValue(0);
    fillIsoAndQualityLists();
    if (control_->activeMake() == control::Make::Heron)
        fillHeronLists();
    if (control_->activeMake() == control::Make::Kestrel)
        fillKestrelLists();
    if (control_->activeMake() == control::Make::Kestrel)
        hideHeronControls(true);
    applyBatteryRule();
    for (QWidget* button :
         {static_cast<QWidget*>(ui->ToBox), static_cast<QWidget*>(ui->ToFile),
          static_cast<QWidget*>(ui->LiveView), static_cast<QWidget*>(ui->ColorButton1)})
        anchors.anchor(button, Qt::TopEdge | Qt::RightEdge, size());
    control_->setWindowHost(this);
}

TForm1::~TForm1() {
    control_.reset();
    if (Form1 == this)
        Form1 = nullptr;
}

// Top 70, left 669 wherever the window fits on the screen's available area; else moved left
// and up just enough to fit. The native window is made here so that its frame is known.
void TForm1::placeWindow() {
    const QPoint wanted(kFormLeft, kFormTop);
    QScreen* screen = QGuiApplication::screenAt(wanted);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    winId();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QSize frameSize = size().grownBy(frame);
    move(screen != nullptr ? fitOnScreen(wanted, frameSize, screen->availableGeometry()) : wanted);
}

// Decides by the number of cameras found; false after "Camera lookup failure".
bool TForm1::chooseVendor() {
    if (control_->cameraCount() == 1) {
        if (control_->activeMake() == control::Make::Heron) {
            ui->Heron->setEnabled(true);
            ui->Kestrel->setEnabled(false);
            ui->Heron->setChecked(true);
        }
        if (control_->activeMake() == control::Make::Kestrel) {
            ui->Kestrel->setEnabled(true);
            ui->Kestrel->setChecked(true);
            ui->Heron->setEnabled(false);
        }
        return true;
    }
    if (control_->cameraCount() == 2) {
        ui->Kestrel->setEnabled(true);
        ui->Heron->setEnabled(true);
        ui->Kestrel->setChecked(true);
        control_->chooseFirstCamera();
        ui->Both->show();
        return true;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Camera lookup failure"),
                    QMessageBox::Ok);
    box.exec();
    return false;
}

// The picture grows with the window; the command column follows its right edge, except
// Both and Label7, which keep their place. The four colour buttons join in at the end of
// construction.
void TForm1::anchorColumn() {
    anchors.anchor(ui->Image1, Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge, size());
    const QWidget* fixed[] = {ui->Image1,       ui->ToBox, ui->ToFile, ui->LiveView,
                              ui->ColorButton1, ui->Both,  ui->Label7};
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr &&
            std::find(std::begin(fixed), std::end(fixed), widget) == std::end(fixed))
            anchors.anchor(widget, Qt::TopEdge | Qt::RightEdge, size());
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    anchors.apply(size());
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::FormClose() {
    if (control_->closing())
        return;
    Timer1->stop();
    control_->close();
    // Ends every nested wait, so that the handlers waiting in them return promptly.
    platform::requestQuit();
}

// Drivers report progress from inside a download that holds the event loop, so the bar
// paints at once instead of waiting for the next dispatch.
void TForm1::showTransferProgress(int percentage) {
    ui->transferprogress->setValue(percentage);
    ui->transferprogress->repaint();
}

// Mains power (-1) shows "AC" and a full bar; a level shows in the bar, other values outside
// 0 to 100 at the nearer end, and an "AC" left from mains power goes.
void TForm1::showBatteryBar(int32_t level) {
    if (level == kMainsPower) {
        ui->Label4->setText(QStringLiteral("AC"));
        ui->Label4->show();
        ui->BatteryLevel->setValue(100);
        return;
    }
    if (ui->Label4->text() == QLatin1String("AC")) {
        ui->Label4->setText(QString());
        ui->Label4->hide();
    }
    ui->BatteryLevel->setValue(std::clamp(level, 0, 100));
}

void TForm1::showCameraName() {
    ui->Camera_Name->setText(control_->cameraName());
}

void TForm1::applyBatteryRule() {
    if (control_->batteryLevel() == kMainsPower) {
        ui->Label4->setText(QStringLiteral("AC"));
        ui->BatteryLevel->setValue(100);
        return;
    }
    ui->Label4->setText(QString());
    ui->Label4->hide();
    showBatteryBar(control_->batteryLevel());
}

void TForm1::hideHeronControls(bool hidden) {
    ui->ImageSize->setHidden(hidden);
    ui->Image_Size->setHidden(hidden);
    ui->LiveAFSub->setHidden(hidden);
}

// A command asked for while a wait for a camera dispatches (user input stays queued then, but
// a programmatic click does not) runs once the wait has ended, never inside it.
void TForm1::runCommand(void (TForm1::*handler)()) {
    if (platform::restrictedDispatchActive()) {
        platform::postMessage([window = QPointer<TForm1>(this), handler] {
            if (window)
                window->runCommand(handler);
        });
        return;
    }
    runHandler([this, handler] { (this->*handler)(); });
}

void TForm1::connectList(QComboBox* list, void (TForm1::*handler)()) {
    connect(list, &QComboBox::currentIndexChanged, this, [this, handler](int index) {
        if (index >= 0)
            runCommand(handler);
    });
}

void TForm1::connectHandlers() {
    const auto onClick = [this](QAbstractButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { runCommand(handler); });
    };
    onClick(ui->ToBox, &TForm1::ToBoxClick);
    onClick(ui->ToFile, &TForm1::ToFileClick);
    onClick(ui->Both, &TForm1::BothClick);
    onClick(ui->ColorButton1, &TForm1::ColorButton1Click);
    onClick(ui->LiveView, &TForm1::LiveViewClick);
    onClick(ui->Movie, &TForm1::MovieClick);
    onClick(ui->Kestrel, &TForm1::KestrelClick);
    onClick(ui->Heron, &TForm1::HeronClick);
    const auto onSpin = [this](SpinEditButton* spin, void (TForm1::*up)(), void (TForm1::*down)()) {
        connect(spin, &SpinEditButton::upClicked, this, [this, up] { runCommand(up); });
        connect(spin, &SpinEditButton::downClicked, this, [this, down] { runCommand(down); });
    };
    onSpin(ui->SpinEditButton1, &TForm1::SpinEditButton1UpClick, &TForm1::SpinEditButton1DownClick);
    onSpin(ui->SpinEditButton2, &TForm1::SpinEditButton2UpClick, &TForm1::SpinEditButton2DownClick);
    connect(Timer1, &QTimer::timeout, this, [this] { runHandler([this] { Timer1Timer(); }); });
    connectList(ui->ISO, &TForm1::ISOChange);
    connectList(ui->CompLevel, &TForm1::CompLevelChange);
    connectList(ui->Image_Size, &TForm1::Image_SizeChange);
    connectList(ui->White_Balance, &TForm1::White_BalanceChange);
    connectList(ui->LiveAFMain, &TForm1::LiveAFMainChange);
    connectList(ui->LiveAFSub, &TForm1::LiveAFSubChange);
    connectList(ui->Exposure, &TForm1::ExposureChange);
    connect(ui->Sequence, &QAbstractButton::clicked, this, [this] { SequenceClick(); });
}

// The command keys; each button's tool tip names its key.
void TForm1::bindKeys() {
    shortcuts_ =
        new MainWindowShortcuts(this, {{ui->ToBox, QStringLiteral("Take Picture"), Qt::Key_Space},
                                       {ui->ToFile, QStringLiteral("To File"), Qt::Key_F},
                                       {ui->Both, QStringLiteral("Both"), Qt::Key_B},
                                       {ui->LiveView, QStringLiteral("Live View"), Qt::Key_L},
                                       {ui->ColorButton1, QStringLiteral("AF"), Qt::Key_A},
                                       {ui->Movie, QStringLiteral("Movie"), Qt::Key_M}});
}

void TForm1::bindKeysIn(QWidget* window, const QList<QKeySequence>& keptByWindow) {
    shortcuts_->addWindow(window, keptByWindow);
}

// One display path: the window shows what the command layer signals, for its own clicks and
// for commands asked for elsewhere alike.
void TForm1::connectDisplay() {
    using control::CameraControl;
    CameraControl* commands = control_.get();
    connect(commands, &CameraControl::transferProgress, this, &TForm1::showTransferProgress);
    connect(commands, &CameraControl::batteryLevelRead, this, &TForm1::showBatteryBar);
    connect(commands, &CameraControl::fileSaved, this, &TForm1::showSavedFile);
    connect(commands, &CameraControl::commandFinished, this, &TForm1::showCommandResult);
    connect(commands, &CameraControl::liveViewSwitched, this, &TForm1::showLiveViewSwitched);
    connect(commands, &CameraControl::movieStarted, this, &TForm1::showMovieStarted);
    connect(commands, &CameraControl::movieStopped, this, &TForm1::showMovieStopped);
    connect(commands, &CameraControl::activeMakeChanged, this, &TForm1::showActiveCamera);
    connect(commands, &CameraControl::settingSelected, this, &TForm1::showSelectedSetting);
}
