// The main window's command keys: each clicks its button, and only as a click could (not a
// hidden or disabled button); Space on a focused button takes one picture; in a list or a text
// field the keys keep their own meaning; the tool tips name the keys.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

using namespace app_test;

namespace {

const char* const kCommandButtons[] = {"ToBox",        "ToFile", "Both",
                                       "ColorButton1", "Movie",  "LiveView"};

// Counts the clicks of every command button.
class ClickCounter {
  public:
    ClickCounter() {
        for (const char* name : kCommandButtons)
            spies_[name] = std::make_unique<QSignalSpy>(widget<QAbstractButton>(name),
                                                        &QAbstractButton::clicked);
    }
    // "name:count" for each button clicked, in the table's order.
    QStringList clicked() const {
        QStringList names;
        for (const char* name : kCommandButtons)
            if (spies_.at(name)->count() > 0)
                names << QStringLiteral("%1:%2")
                             .arg(QLatin1String(name))
                             .arg(spies_.at(name)->count());
        return names;
    }

  private:
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

// The key as the user types it, to the widget with the keyboard focus.
void press(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : Form1Widget(), key);
}

void showActiveMainWindow() {
    showMainWindow();
    Form1Widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1Widget()));
}

void focus(const char* name) {
    auto* target = widget<QWidget>(name);
    target->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
}

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void eachKeyClicksItsButton_data();
    void eachKeyClicksItsButton();
    void liveViewKeySwitchesOnAndOff();
    void spaceOnAFocusedButtonTakesOnePicture();
    void keyOfAnUnavailableButtonDoesNothing_data();
    void keyOfAnUnavailableButtonDoesNothing();
    void keysAreLeftToListsAndTextFields_data();
    void keysAreLeftToListsAndTextFields();
    void toolTipsNameTheKeys();
};

// A Kestrel camera alone unless a test links the Heron module in.
void ShortcutsTest::init() {
    resetProgramState();
    QFile::remove(QDir::current().filePath(QStringLiteral("heron.hmd")));
}

void ShortcutsTest::cleanup() {
    destroyWindows();
}

void ShortcutsTest::eachKeyClicksItsButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("kestrelCameras"); // beside a Heron camera; -1: a Kestrel camera alone
    QTest::addColumn<QStringList>("clicked");
    QTest::newRow("Space") << int(Qt::Key_Space) << 1 << -1 << QStringList{"ToBox:1"};
    QTest::newRow("F") << int(Qt::Key_F) << 1 << -1 << QStringList{"ToFile:1"};
    QTest::newRow("A") << int(Qt::Key_A) << 1 << -1 << QStringList{"ColorButton1:1"};
    QTest::newRow("M starts, M stops") << int(Qt::Key_M) << 2 << -1 << QStringList{"Movie:2"};
    QTest::newRow("B with two cameras") << int(Qt::Key_B) << 1 << 1 << QStringList{"Both:1"};
}

void ShortcutsTest::eachKeyClicksItsButton() {
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, kestrelCameras);
    QFETCH(QStringList, clicked);
    if (kestrelCameras >= 0)
        useHeronCamera(kestrelCameras);
    createWindows();
    showActiveMainWindow();
    const ClickCounter counter;
    for (int i = 0; i < presses; ++i)
        press(Qt::Key(key));
    QCOMPARE(counter.clicked(), clicked);
}

// L inside the live-view loop ends the loop that L began, typed in the live-view window, which
// has the focus while it shows.
void ShortcutsTest::liveViewKeySwitchesOnAndOff() {
    createWindows();
    showActiveMainWindow();
    const ClickCounter counter;
    bool liveViewWindowActive = false;
    const InsideLiveView inside([&liveViewWindowActive] {
        Form2->activateWindow();
        liveViewWindowActive = QTest::qWaitForWindowActive(Form2);
        press(Qt::Key_L);
    });
    press(Qt::Key_L);
    QVERIFY(inside.ran);
    QVERIFY(liveViewWindowActive);
    QVERIFY(!inside.timedOut);
    QCOMPARE(counter.clicked(), QStringList{"LiveView:2"});
}

void ShortcutsTest::spaceOnAFocusedButtonTakesOnePicture() {
    createWindows();
    showActiveMainWindow();
    focus("LiveView");
    const ClickCounter counter;
    press(Qt::Key_Space);
    QCOMPARE(counter.clicked(), QStringList{"ToBox:1"});
}

void ShortcutsTest::keyOfAnUnavailableButtonDoesNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("disabled"); // "": none
    QTest::newRow("B: Both hidden with one camera") << int(Qt::Key_B) << QString();
    QTest::newRow("Space: Take Picture disabled") << int(Qt::Key_Space) << "ToBox";
    QTest::newRow("M: Movie disabled") << int(Qt::Key_M) << "Movie";
}

void ShortcutsTest::keyOfAnUnavailableButtonDoesNothing() {
    QFETCH(int, key);
    QFETCH(QString, disabled);
    createWindows();
    showActiveMainWindow();
    if (!disabled.isEmpty())
        widget<QWidget>(qPrintable(disabled))->setEnabled(false);
    const ClickCounter counter;
    kestrel_sim::clearCallLog();
    press(Qt::Key(key));
    QCOMPARE(counter.clicked(), QStringList());
    QVERIFY(kestrel_sim::callLog().empty());
}

void ShortcutsTest::keysAreLeftToListsAndTextFields_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text"); // the text field's text after the key; "-": a list
    QTest::newRow("F in the minutes") << "Edit1" << int(Qt::Key_F) << "0f";
    QTest::newRow("Space in the seconds") << "Edit2" << int(Qt::Key_Space) << "20 ";
    QTest::newRow("M in the seconds") << "Edit2" << int(Qt::Key_M) << "20m";
    QTest::newRow("Space in the ISO list") << "ISO" << int(Qt::Key_Space) << "-";
    QTest::newRow("A in the quality list") << "CompLevel" << int(Qt::Key_A) << "-";
}

// Once the focus leaves the field, the keys are commands again.
void ShortcutsTest::keysAreLeftToListsAndTextFields() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(QString, text);
    createWindows();
    showActiveMainWindow();
    focus(qPrintable(focused));
    if (auto* field = widget<QLineEdit>(qPrintable(focused)))
        field->end(false);
    const ClickCounter counter;
    press(Qt::Key(key));
    if (auto* list = widget<QComboBox>(qPrintable(focused)))
        list->hidePopup();
    else
        QCOMPARE(widget<QLineEdit>(qPrintable(focused))->text(), text);
    QCOMPARE(counter.clicked(), QStringList());
    focus("ToFile");
    press(Qt::Key_F);
    QCOMPARE(counter.clicked(), QStringList{"ToFile:1"});
}

void ShortcutsTest::toolTipsNameTheKeys() {
    createWindows();
    const std::map<std::string, QString> tips = {
        {"ToBox", "Take Picture (Space)"}, {"ToFile", "To File (F)"},  {"Both", "Both (B)"},
        {"LiveView", "Live View (L)"},     {"ColorButton1", "AF (A)"}, {"Movie", "Movie (M)"},
    };
    for (const auto& [name, tip] : tips)
        QCOMPARE(widget<QWidget>(name.c_str())->toolTip(), tip);
}

CAMERA_REMOTE_TEST_MAIN(ShortcutsTest)
#include "shortcuts_test.moc"
