// The window's small pieces: movie timing, the AF outline's geometry and its stroke, the
// live-view decode scale, the window's place on the screen, the camera lifetime across a close,
// and list filling without stray change handlers.
#include "control/camera_lifetime.h"
#include "errors.h"
#include "image_decoding.h"
#include "jpeg_decoder.h"
#include "list_filling.h"
#include "live_view_outline.h"
#include "movie_timing.h"
#include "window_placement.h"

#include <QBuffer>
#include <QComboBox>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <limits>
#include <optional>
#include <random>
#include <utility>

using control::CameraLifetime;
using control::CameraUse;

namespace {

// Target size for live-view decoding; frames are checked against it and against twice it.
const QSize kDisplay(640, 360); // the live-view window's picture

} // namespace

// QtTest harness: each slot that has a matching _data slot runs once per row that slot adds, and
// the others run once.
class AppFunctionsTest : public QObject {
    Q_OBJECT

  private slots:
    void recordingTime_data();
    void recordingTime();
    void spinRules_data();
    void spinRules();
    void tickLimit_data();
    void tickLimit();
    void decimalTextThatDoesNotParse();
    void outline_data();
    void outline();
    void outlineStrokedAsQPainterStrokesIt();
    void framesThatDoNotDecode();
    void liveViewFramesDecodeAtDisplayResolution_data();
    void liveViewFramesDecodeAtDisplayResolution();
    void windowFitsOnScreen_data();
    void windowFitsOnScreen();
    void cameraDestroyedAtOnceWhenIdle();
    void cameraDestroyedByOutermostHandler();
    void listFillRunsHandlerOnlyForSelection();
};

// The text is whole seconds, a dot and always three millisecond digits, with no rounding and no
// trimming: 12045 gives "12.045", 7 gives "0.007" and 12450 keeps its trailing zero as "12.450".
void AppFunctionsTest::recordingTime_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("12345") << 12345 << "12.345";
    QTest::newRow("12045") << 12045 << "12.045";
    QTest::newRow("12450") << 12450 << "12.450";
    QTest::newRow("12005") << 12005 << "12.005";
    QTest::newRow("under a second") << 7 << "0.007";
    QTest::newRow("zero") << 0 << "0.000";
    QTest::newRow("whole") << 60000 << "60.000";
}

void AppFunctionsTest::recordingTime() {
    QFETCH(int, ms);
    QFETCH(QString, text);
    QCOMPARE(recordingTimeText(ms), text);
}

// Carried through the data table as an int, because the column is an int, and cast back in
// spinRules.
enum class Spin { MinutesUp, MinutesDown, SecondsUp, SecondsDown };

// Seconds step by 5 and carry into minutes: 0:55 up gives 1:00 and 1:00 down gives 0:55. Going
// down from 0:00 gives 0:55, so minutes do not go negative. Up from 0:57 gives 1:00, while up from
// 0:52 gives 0:57, so the step adds 5 without snapping to the grid. Minutes alone may go down to
// -1 and stay at the int32 maximum instead of overflowing.
void AppFunctionsTest::spinRules_data() {
    QTest::addColumn<int>("spin");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("newMinutes");
    QTest::addColumn<int>("newSeconds");
    const auto row = [](const char* name, Spin spin, int m, int s, int nm, int ns) {
        QTest::newRow(name) << static_cast<int>(spin) << m << s << nm << ns;
    };
    row("minutes up", Spin::MinutesUp, 0, 20, 1, 20);
    row("minutes down to -1", Spin::MinutesDown, 0, 20, -1, 20);
    row("minutes up at the top stays", Spin::MinutesUp, std::numeric_limits<int32_t>::max(), 0,
        std::numeric_limits<int32_t>::max(), 0);
    row("seconds down 1:05", Spin::SecondsDown, 1, 5, 1, 0);
    row("seconds down 1:00", Spin::SecondsDown, 1, 0, 0, 55);
    row("seconds down 0:00", Spin::SecondsDown, 0, 0, 0, 55);
    row("seconds up 0:55", Spin::SecondsUp, 0, 55, 1, 0);
    row("seconds up 0:20", Spin::SecondsUp, 0, 20, 0, 25);
    row("seconds up off the grid 0:57", Spin::SecondsUp, 0, 57, 1, 0);
    row("seconds up 0:52", Spin::SecondsUp, 0, 52, 0, 57);
}

void AppFunctionsTest::spinRules() {
    QFETCH(int, spin);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(int, newMinutes);
    QFETCH(int, newSeconds);
    // Starts from the input, so the minute spins leave seconds unchanged and both fields can still
    // be compared.
    MovieLimit result{minutes, seconds};
    switch (static_cast<Spin>(spin)) {
    case Spin::MinutesUp:
        result.minutes = minutesUp(minutes);
        break;
    case Spin::MinutesDown:
        result.minutes = minutesDown(minutes);
        break;
    case Spin::SecondsUp:
        result = secondsUp({minutes, seconds});
        break;
    case Spin::SecondsDown:
        result = secondsDown({minutes, seconds});
        break;
    }
    QCOMPARE(result.minutes, newMinutes);
    QCOMPARE(result.seconds, newSeconds);
}

// Four ticks per second: 0:20 gives 80 and 1:00 gives 240. Negative limits give negative ticks.
// 99999999 minutes times 240 overflows 32 bits, so the result must clamp to the int32 limits.
void AppFunctionsTest::tickLimit_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("ticks");
    QTest::newRow("0:20") << 0 << 20 << 80;
    QTest::newRow("1:00") << 1 << 0 << 240;
    QTest::newRow("-1:00") << -1 << 0 << -240;
    QTest::newRow("beyond 32 bits") << 99999999 << 0 << std::numeric_limits<int32_t>::max();
    QTest::newRow("below 32 bits") << -99999999 << 0 << std::numeric_limits<int32_t>::min();
}

void AppFunctionsTest::tickLimit() {
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(int, ticks);
    QCOMPARE(movieTickLimit({minutes, seconds}), ticks);
}

void AppFunctionsTest::decimalTextThatDoesNotParse() {
    // A leading sign is accepted. Empty text, letters, a fraction, trailing characters and a value
    // above the int32 maximum each throw ConversionError.
    QCOMPARE(parseDecimal(QStringLiteral("-12")), -12);
    for (const char* text : {"", "abc", "1.5", "12x", "99999999999"})
        QVERIFY_THROWS_EXCEPTION(ConversionError, parseDecimal(QString::fromLatin1(text)));
    // The count-down does not wrap below the int32 minimum.
    QCOMPARE(countDownTick(std::numeric_limits<int32_t>::min()),
             std::numeric_limits<int32_t>::min());
}

// Heron rows centre the given size on 320,180: 100x60 gives 320-50=270 and 180-30=150. Kestrel
// rows scale edges by the bitmap over the coordinate system: with coordinates 1280x720 on a
// 640x360 bitmap, 100,50 to 300,150 becomes 50,25 and 100x50. A zero width or height on either
// side gives no outline, marked by a null expected rect.
void AppFunctionsTest::outline_data() {
    QTest::addColumn<bool>("heron");
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<QRect>("frame"); // Kestrel: coordinate system in size, AF edges as rect
    QTest::addColumn<QSize>("coordinates");
    QTest::addColumn<QRectF>("expected");
    const QSize control(640, 360);
    QTest::newRow("heron 100x60 centred")
        << true << control << QRect(0, 0, 100, 60) << QSize() << QRectF(270, 150, 100, 60);
    QTest::newRow("heron no area wide")
        << true << control << QRect(0, 0, 0, 60) << QSize() << QRectF();
    QTest::newRow("heron no area high")
        << true << control << QRect(0, 0, 100, 0) << QSize() << QRectF();
    QTest::newRow("kestrel coordinates equal the control")
        << false << control << QRect(QPoint(100, 50), QPoint(300, 150)) << control
        << QRectF(100, 50, 200, 100);
    QTest::newRow("kestrel coordinates twice the control")
        << false << control << QRect(QPoint(100, 50), QPoint(300, 150)) << QSize(1280, 720)
        << QRectF(50, 25, 100, 50);
    QTest::newRow("kestrel bitmap twice the control")
        << false << QSize(1280, 720) << QRect(QPoint(100, 50), QPoint(300, 150)) << control
        << QRectF(200, 100, 400, 200);
    QTest::newRow("kestrel zero width")
        << false << control << QRect(QPoint(100, 50), QPoint(300, 150)) << QSize(0, 360)
        << QRectF();
    QTest::newRow("kestrel zero height")
        << false << control << QRect(QPoint(100, 50), QPoint(300, 150)) << QSize(640, 0)
        << QRectF();
}

// Kestrel edges are given as a rect whose right() and bottom() are the right and bottom edges.
void AppFunctionsTest::outline() {
    QFETCH(bool, heron);
    QFETCH(QSize, bitmap);
    QFETCH(QRect, frame);
    QFETCH(QSize, coordinates);
    QFETCH(QRectF, expected);
    const QSizeF control(640, 360);
    // Heron gets the centre point and the frame size. Kestrel gets the coordinate size and the
    // four edges, so its width is right minus left (200), not QRect::width (201).
    const std::optional<QRectF> outline =
        heron ? heronAfOutline(control, bitmap, 320, 180, frame.width(), frame.height())
              : kestrelAfOutline(control, bitmap,
                                 {coordinates.width(), coordinates.height(), frame.left(),
                                  frame.right(), frame.top(), frame.bottom()});
    // QRectF() is null, so those rows expect no outline at all.
    QCOMPARE(outline.has_value(), !expected.isNull());
    if (outline)
        QCOMPARE(*outline, expected);
}

namespace {

// Opaque in Format_RGB32, of any alpha in Format_ARGB32.
QImage noise(QSize size, QImage::Format format, std::mt19937& random) {
    QImage picture(size, format);
    // OR-ing in the top byte fixes alpha in RGB32. ARGB32 keeps the random alpha, so translucent
    // pixels are also blended.
    const QRgb opaque = format == QImage::Format_RGB32 ? 0xFF000000 : 0;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = opaque | static_cast<QRgb>(random());
    }
    return picture;
}

// Reference stroke: a 1-pixel pen at the outline opacity and no fill. It takes the picture by
// value, so the shared noise picture stays untouched.
QImage strokedByQPainter(QImage picture, const QRectF& outline, bool inFocus) {
    QPainter painter(&picture);
    painter.setOpacity(kAfOutlineOpacity);
    painter.setPen(QPen(QColor::fromRgba(inFocus ? kAfInFocusColour : kAfNoFocusColour), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    return picture;
}

} // namespace

// Over pictures of noise, opaque and not: whole and fractional edges, outlines within the
// picture, reaching its sides and beyond them, thinner than two pixels, empty and inverted.
void AppFunctionsTest::outlineStrokedAsQPainterStrokesIt() {
    // Fixed seed, so a failing outline reproduces on every run.
    std::mt19937 random(18);
    std::vector<QRectF> outlines = {
        QRectF(100, 50, 200, 100),       QRectF(100.5, 50.5, 200, 100),
        QRectF(100.4, 50.6, 199.7, 99.2), QRectF(-10.3, -5.7, 120, 80),
        QRectF(580.2, 300.9, 100, 100),  QRectF(-50, -50, 740, 460),
        QRectF(700, 400, 20, 20),        QRectF(320, 180, 0, 40),
        QRectF(320, 180, 40, 0),         QRectF(QPointF(300.6, 200.2), QPointF(200.3, 100.8)),
        QRectF(0, 0, 639, 359),          QRectF(0.5, 0.5, 639, 359),
        QRectF(0, 0, 640, 360),          QRectF(10.5, 10, 1, 30),
        QRectF(10, 10.5, 30, 1),         QRectF(10.5, 10, 0.99, 30),
        QRectF(20, 30, 40, -0.6),        QRectF(-0.01, 100, 200, 100),
        QRectF(100, 200, 540, 160.5),    QRectF(100, 200, 541, 100),
    };
    std::uniform_real_distribution<double> x(-40, 680);
    std::uniform_real_distribution<double> y(-40, 400);
    // Random corners in either order give inverted rects too, and they reach 40 pixels past each
    // side of a 640x360 picture.
    for (int i = 0; i < 60; ++i)
        outlines.push_back(QRectF(QPointF(x(random), y(random)), QPointF(x(random), y(random))));
    // Small ones on quarter pixels, where rounding ties.
    std::uniform_int_distribution<int> quarters(0, 16);
    // Sides and offsets of 0 to 4 pixels in quarter steps. x moves right with i, and y repeats
    // every 50 rows.
    for (int i = 0; i < 200; ++i)
        outlines.push_back(QRectF(quarters(random) / 4.0 + i, quarters(random) / 4.0 + i % 50,
                                  quarters(random) / 4.0, quarters(random) / 4.0));
    // On the 64x48 pictures most outlines lie partly or wholly outside. ARGB32 checks blending
    // over translucent pixels.
    const std::pair<QSize, QImage::Format> pictures[] = {{QSize(640, 360), QImage::Format_RGB32},
                                                         {QSize(64, 48), QImage::Format_RGB32},
                                                         {QSize(64, 48), QImage::Format_ARGB32}};
    for (const auto& [size, format] : pictures) {
        const QImage picture = noise(size, format, random);
        for (const QRectF& outline : outlines) {
            for (const bool inFocus : {true, false}) {
                // A fresh copy for each stroke, so earlier outlines do not build up.
                QImage stroked = picture.copy();
                drawAfOutline(stroked, outline, inFocus);
                // Whole images must match pixel for pixel. The failure message names the outline
                // and picture size.
                if (stroked != strokedByQPainter(picture, outline, inFocus))
                    QFAIL(qPrintable(QStringLiteral("the outline %1,%2 %3x%4 on %5x%6")
                                         .arg(outline.x())
                                         .arg(outline.y())
                                         .arg(outline.width())
                                         .arg(outline.height())
                                         .arg(size.width())
                                         .arg(size.height())));
            }
        }
    }
}

void AppFunctionsTest::framesThatDoNotDecode() {
    const unsigned char truncatedJpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'};
    // On undecodable data and on a null pointer, decodePicture returns a null image instead of
    // throwing.
    QVERIFY(decodePicture(truncatedJpeg, sizeof truncatedJpeg).isNull());
    QVERIFY(decodePicture(nullptr, 100).isNull());
    // decodeLiveViewFrame throws ImageDecodeError on the same bytes instead.
    QVERIFY_THROWS_EXCEPTION(ImageDecodeError,
                             decodeLiveViewFrame(truncatedJpeg, sizeof truncatedJpeg, kDisplay));
    // A grey PNG, not a JPEG, still decodes as a live-view frame and comes out RGB32.
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(128);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(grey.save(&buffer, "PNG"));
    const QImage frame =
        decodeLiveViewFrame(reinterpret_cast<const unsigned char*>(png.constData()),
                            static_cast<int32_t>(png.size()), kDisplay);
    QCOMPARE(frame.format(), QImage::Format_RGB32);
}

namespace {

// Encodes a flat-coloured picture of the given size and format with Qt's JPEG writer.
QByteArray jpegOf(QSize size, QImage::Format format) {
    QImage picture(size, format);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return jpeg;
}

} // namespace

// A scaled decode only where its result still covers the 640 x 360 display in both directions.
void AppFunctionsTest::liveViewFramesDecodeAtDisplayResolution_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("decoded");
    const auto row = [](const char* name, QSize frame, QSize decoded,
                        QImage::Format format = QImage::Format_RGB32) {
        QTest::newRow(name) << frame << format << decoded;
    };
    // 1920x1080 halves to 960x540, which covers the display, while a quarter (480x270) would not.
    // 1279x719 halves to 640x360 because scaled sides round up. 1024x768 halves to 512x384,
    // narrower than 640, so it decodes in full.
    row("display size", {640, 360}, {640, 360});
    row("half would lose pixels", {1024, 576}, {1024, 576});
    row("half covers exactly", {1280, 720}, {640, 360});
    row("half covers, quarter would not", {1920, 1080}, {960, 540});
    row("quarter covers exactly", {2560, 1440}, {640, 360});
    row("scaled sides round up", {1279, 719}, {640, 360});
    row("4:3, half too narrow", {1024, 768}, {1024, 768});
    row("4:3, half covers", {1440, 1080}, {720, 540});
    row("smaller stays", {320, 180}, {320, 180});
    row("grey", {1280, 720}, {640, 360}, QImage::Format_Grayscale8);
}

void AppFunctionsTest::liveViewFramesDecodeAtDisplayResolution() {
    QFETCH(QSize, frame);
    QFETCH(QImage::Format, format);
    QFETCH(QSize, decoded);
    const QByteArray jpeg = jpegOf(frame, format);
    const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const auto length = static_cast<int32_t>(jpeg.size());
    // Scaled decode, which must pick the largest reduction that still covers kDisplay and always
    // give RGB32.
    const QImage scaled = decodeJpeg(bytes, length, {kDisplay});
    QCOMPARE(scaled.size(), decoded);
    QCOMPARE(scaled.format(), QImage::Format_RGB32);
    // The plain decode keeps the frame's own size.
    QCOMPARE(decodePicture(bytes, length).size(), frame);
    // The live-view path always ends at exactly the requested size, even when that is larger than
    // the frame, as at twice the display.
    const QImage shown = decodeLiveViewFrame(bytes, length, kDisplay);
    QCOMPARE(shown.size(), kDisplay);
    QCOMPARE(shown.format(), QImage::Format_RGB32);
    QCOMPARE(decodeLiveViewFrame(bytes, length, kDisplay * 2).size(), kDisplay * 2);
}

// The main window's frame keeps its place where it fits, else moves left and up to fit.
void AppFunctionsTest::windowFitsOnScreen_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QSize frame(1272, 734);
    const auto row = [](const char* name, QRect available, QPoint placed) {
        QTest::newRow(name) << available << placed;
    };
    // 669+1272=1941 and 70+734=804 fit in 2560x1440, so the window stays where it was.
    row("2560 x 1440: where it was", {0, 0, 2560, 1440}, {669, 70});
    row("exactly wide enough", {0, 0, 669 + 1272, 70 + 734}, {669, 70});
    // 1920-1272=648 moves it left. On 1366x768 it moves to 94 and 768-734=34.
    row("1920 x 1080: left", {0, 0, 1920, 1080}, {648, 70});
    row("1366 x 768: left and up", {0, 0, 1366, 768}, {94, 34});
    // The right edge is 70+1850=1920, so x is 648 again, and 70+734 fits above 32+1048.
    row("panels on the left and top", {70, 32, 1850, 1048}, {648, 70});
    // Clamped to the top-left corner of the available area rather than going negative.
    row("smaller than the window", {0, 0, 1024, 600}, {0, 0});
}

void AppFunctionsTest::windowFitsOnScreen() {
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(fitOnScreen({669, 70}, {1272, 734}, available), placed);
}

// With no CameraUse open, close runs the destroyer at once, and a later destroy does not run it a
// second time.
void AppFunctionsTest::cameraDestroyedAtOnceWhenIdle() {
    int destroyed = 0;
    CameraLifetime lifetime([&] { ++destroyed; });
    lifetime.close();
    QCOMPARE(destroyed, 1);
    lifetime.destroy();
    QCOMPARE(destroyed, 1);
}

// close while in use turns every open use false but defers destruction. It runs only when the
// outermost use ends, and a use taken afterwards is false.
void AppFunctionsTest::cameraDestroyedByOutermostHandler() {
    int destroyed = 0;
    CameraLifetime lifetime([&] { ++destroyed; });
    {
        const CameraUse outer(lifetime);
        {
            const CameraUse inner(lifetime);
            QVERIFY(static_cast<bool>(inner));
            lifetime.close();
            QVERIFY(!inner);
        }
        QVERIFY(!outer);
        QCOMPARE(destroyed, 0);
    }
    QCOMPARE(destroyed, 1);
    const CameraUse late(lifetime);
    QVERIFY(!late);
}

// emptyList and appendEntry must not emit currentIndexChanged, even though QComboBox would
// normally select the first added entry. The index stays -1 and the count stays at fill. Only
// selectEntry emits, once, carrying its index.
void AppFunctionsTest::listFillRunsHandlerOnlyForSelection() {
    QComboBox list;
    QSignalSpy changes(&list, &QComboBox::currentIndexChanged);
    for (int fill = 0; fill < 2; ++fill) {
        emptyList(&list);
        appendEntry(&list, QStringLiteral("Auto"));
        appendEntry(&list, QStringLiteral("100"));
        QCOMPARE(list.currentIndex(), -1);
        QCOMPARE(changes.count(), fill);
        selectEntry(&list, 1);
        QCOMPARE(changes.count(), fill + 1);
        QCOMPARE(changes.last().at(0).toInt(), 1);
    }
    emptyList(&list);
    appendEntry(&list, QStringLiteral("Auto"));
    // Out-of-range indices, -1 and 5 here, change neither the selection nor the signal count.
    selectEntry(&list, -1);
    selectEntry(&list, 5);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(list.currentIndex(), -1);
}

// Builds the application object and runs each slot above in order.
QTEST_MAIN(AppFunctionsTest)
#include "app_functions_test.moc"
