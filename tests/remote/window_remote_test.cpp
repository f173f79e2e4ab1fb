// The window and the API are one program: a capture clicked in the window shows in the API's
// events, a capture asked for through the API shows in the window as a click would, and the
// window shows where the API answers and its token.
#include "api_test_client.h"
#include "app_test_support.h"
#include "remote/api_server.h"
#include "tform1.h"
#include "window_globals.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

using namespace app_test;

// Runs the real window and an ApiServer on the window's camera control together as a Qt test. init
// resets the program, selects the Heron camera, builds the windows and starts the server on a free
// localhost port, with a token file in a temporary config directory. cleanup stops the server
// before the windows are destroyed, since the server was built on Form1's camera control. One test
// clicks the window's capture and watches the event feed. The other sets the remote-access label,
// captures through the API and compares the window's label with the saved file's name.
class WindowRemoteTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowCaptureShowsInTheEvents();
    void apiCaptureShowsInTheWindow();

  private:
    void startApi();

    QTemporaryDir config_;
    std::unique_ptr<remote::ApiServer> server_;
};

void WindowRemoteTest::initTestCase() {
    useHeronModule();
}

void WindowRemoteTest::init() {
    resetProgramState();
    useHeronCamera(1);
    createWindows();
    startApi();
}

void WindowRemoteTest::cleanup() {
    server_.reset();
    destroyWindows();
}

void WindowRemoteTest::startApi() {
    QString error;
    // loadOrCreate reads the token from the file or creates it. On failure it returns an empty
    // optional and fills error.
    std::optional<remote::ApiToken> token =
        remote::ApiToken::loadOrCreate(config_.filePath(QStringLiteral("api-token")), error);
    QVERIFY2(token, qPrintable(error));
    server_ = std::make_unique<remote::ApiServer>(Form1->cameraControl(), std::move(*token));
    // Port 0 lets the system choose a free port, which the tests read back through port().
    QVERIFY2(server_->listen(QHostAddress::LocalHost, 0, error), qPrintable(error));
}

void WindowRemoteTest::windowCaptureShowsInTheEvents() {
    QStringList kinds;
    QWebSocket feed;
    connect(&feed, &QWebSocket::textMessageReceived, this, [&kinds](const QString& text) {
        kinds
            << QJsonDocument::fromJson(text.toUtf8()).object()[QStringLiteral("event")].toString();
    });
    feed.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events?access_token=%2")
                       .arg(server_->port())
                       .arg(QString::fromLatin1(server_->token().value()))));
    // Two camera_added events show the feed is live and both cameras are known before the click,
    // so the capture events are not missed.
    QTRY_COMPARE(kinds.count(QStringLiteral("camera_added")), 2);
    click("ToFile");
    // The wait ends at command_finished. If it never comes, the message lists every event seen.
    QTRY_VERIFY2(kinds.contains(QStringLiteral("command_finished")), qPrintable(kinds.join(' ')));
    QVERIFY(kinds.indexOf(QStringLiteral("capture_started")) <
            kinds.indexOf(QStringLiteral("file_saved")));
    QVERIFY(!widget<QLabel>("Label2")->text().isEmpty());
}

void WindowRemoteTest::apiCaptureShowsInTheWindow() {
    Form1->showRemoteAccess(QStringLiteral("Remote API here"));
    QCOMPARE(widget<QLabel>("RemoteAccess")->text(), QStringLiteral("Remote API here"));
    // A separate client using the server's token, connected as any remote program would be.
    ApiTestClient client(server_->port(), server_->token().value());
    QVERIFY(client.connectToServer());
    const ApiAnswer answer =
        client.call("POST", "/api/v1/cameras/kestrel/capture", R"({"to":"file"})");
    QCOMPARE(answer.status, 200);
    const QString name =
        answer.json()[QStringLiteral("files")][0][QStringLiteral("name")].toString();
    QVERIFY(!name.isEmpty());
    // The API capture puts the saved file's name into Label2, as a click in the window would.
    QCOMPARE(widget<QLabel>("Label2")->text(), name);
}

QTEST_MAIN(WindowRemoteTest)
#include "window_remote_test.moc"
