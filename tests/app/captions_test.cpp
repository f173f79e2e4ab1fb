// The main window's texts at its own font: every caption, every text a label can show and
// every entry of the lists of either camera fits its control, uncut.
#include "app_test_support.h"
#include "camera_remote_application.h"
#include "tform1.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

using namespace app_test;

namespace {

// The width a list needs for its widest entry.
int widthForEntries(QComboBox* list) {
    const QComboBox::SizeAdjustPolicy policy = list->sizeAdjustPolicy();
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int needed = list->sizeHint().width();
    list->setSizeAdjustPolicy(policy);
    return needed;
}

QString entriesOf(QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts.join(QStringLiteral(", "));
}

// Each text, shown in the label, fits the label's width; the label keeps its text.
void verifyLabelFits(const char* name, const QStringList& texts) {
    auto* label = widget<QLabel>(name);
    QVERIFY2(label != nullptr, name);
    const QString kept = label->text();
    for (const QString& text : texts) {
        label->setText(text);
        const int needed = label->sizeHint().width();
        QVERIFY2(needed <= label->width(), qPrintable(QStringLiteral("%1 \"%2\": %3 px of %4")
                                                          .arg(QLatin1String(name), text)
                                                          .arg(needed)
                                                          .arg(label->width())));
    }
    label->setText(kept);
}

void verifyListsFit() {
    for (const char* name :
         {"CompLevel", "Image_Size", "White_Balance", "ISO", "LiveAFMain", "LiveAFSub"}) {
        auto* list = widget<QComboBox>(name);
        if (list->isHidden())
            continue;
        QVERIFY2(list->count() > 0, name);
        const int needed = widthForEntries(list);
        QVERIFY2(needed <= list->width(), qPrintable(QStringLiteral("%1 [%2]: %3 px of %4")
                                                         .arg(QLatin1String(name), entriesOf(list))
                                                         .arg(needed)
                                                         .arg(list->width())));
    }
}

void verifyButtonFits(QAbstractButton* button) {
    const int needed = button->sizeHint().width();
    QVERIFY2(needed <= button->width(), qPrintable(QStringLiteral("%1: %2 px of %3")
                                                       .arg(button->objectName())
                                                       .arg(needed)
                                                       .arg(button->width())));
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void captionsFit();
    void labelTextsFit();
    void listEntriesFit_data();
    void listEntriesFit();
    void popupShowsLongestEntry();
};

void CaptionsTest::initTestCase() {
    useHeronModule();
}

void CaptionsTest::init() {
    resetProgramState();
    useHeronCamera(1);
    createWindows();
    showMainWindow();
}

void CaptionsTest::cleanup() {
    destroyWindows();
}

void CaptionsTest::captionsFit() {
    for (const char* name :
         {"Compression", "ImageSize", "WhiteB", "_iso", "Label9", "Label10", "Label5", "Label6"})
        verifyLabelFits(name, {widget<QLabel>(name)->text()});
    for (const char* name : {"Kestrel", "Heron", "CheckBox1", "Both"})
        verifyButtonFits(widget<QAbstractButton>(name));
    auto* group = widget<QGroupBox>("Cameras");
    const int title = group->fontMetrics().horizontalAdvance(group->title());
    QVERIFY2(title < group->width(), qPrintable(QString::number(title)));
}

// Every text the window puts into a label: messages, file names of both cameras at their
// longest numbers, the recording time of a long recording, camera names, mains power.
void CaptionsTest::labelTextsFit() {
    const QStringList fileNames = {"MovieData999.mov", "Unknown999.raw", "Thumb999.jpg",
                                   "Image999.hrw",     "KST_9999_2.JPG", "KST_9999.KR2",
                                   "transfer error"};
    verifyLabelFits("Label1", {"capture error", "can't display", "size:99999999"});
    verifyLabelFits("Label2", fileNames);
    verifyLabelFits("Label7", fileNames);
    verifyLabelFits("Label3", {"recording time", "99999.999"});
    verifyLabelFits("Camera_Name", {"Kestrel KX-7", "Heron H-1"});
    verifyLabelFits("Label4", {"AC"});
}

void CaptionsTest::listEntriesFit_data() {
    QTest::addColumn<QString>("vendor");
    QTest::newRow("Kestrel") << "Kestrel";
    QTest::newRow("Heron") << "Heron";
}

void CaptionsTest::listEntriesFit() {
    QFETCH(QString, vendor);
    click(qPrintable(vendor));
    QVERIFY(widget<QRadioButton>(qPrintable(vendor))->isChecked());
    verifyListsFit();
}

// A camera with longer names than its place in the column allows (every AF mode of the
// Kestrel table): the opened list still shows each entry whole.
void CaptionsTest::popupShowsLongestEntry() {
    destroyWindows();
    kestrel_sim::setPropertyChoices(KCS_PROP_LIVE_VIEW_AF_MODE, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                    1);
    createWindows();
    showMainWindow();
    auto* list = widget<QComboBox>("LiveAFMain");
    QCOMPARE(list->count(), 11);
    list->showPopup();
    const int needed = list->view()->sizeHintForColumn(0);
    const int shown = list->view()->viewport()->width();
    list->hidePopup();
    QVERIFY2(needed <= shown, qPrintable(QStringLiteral("%1 px of %2").arg(needed).arg(shown)));
}

CAMERA_REMOTE_TEST_MAIN(CaptionsTest)
#include "captions_test.moc"
