// The events over WebSocket: the cameras first, then a capture's events in the order they
// happened, numbered; the handshake needs the token; the close ends the feed with "going away".
#include "api_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>

namespace {

// Opens a WebSocket to the events path at construction, with the token in the query. Each text
// message is parsed into a JSON object and appended in arrival order, and the close code is kept
// on disconnect; it stays -1 until then. Nothing arrives unless the test runs the event loop, as
// waitUntil does.
class EventClient {
  public:
    EventClient(quint16 port, const QByteArray& token) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            events << QJsonDocument::fromJson(text.toUtf8()).object();
        });
        QObject::connect(&socket_, &QWebSocket::disconnected,
                         [this] { closeCode = socket_.closeCode(); });
        socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events?access_token=%2")
                              .arg(port)
                              .arg(QString::fromLatin1(token))));
    }

    QStringList kinds() const {
        QStringList names;
        for (const QJsonObject& event : events)
            names << event[QStringLiteral("event")].toString();
        return names;
    }

    QWebSocket& socket() { return socket_; }
    QList<QJsonObject> events;
    int closeCode = -1;

  private:
    QWebSocket socket_;
};

} // namespace

TEST_F(ApiTest, CaptureEventsInOrder) {
    EventClient feed(server->port(), token());
    // The feed opens with one camera_added for each of the fixture's two cameras.
    ASSERT_TRUE(waitUntil([&] { return feed.events.size() == 2; }))
        << "the cameras were not announced";
    EXPECT_EQ(feed.kinds(), (QStringList{"camera_added", "camera_added"}));
    const ApiAnswer answer =
        client->call("POST", "/api/v1/cameras/kestrel/capture", R"({"to":"file"})");
    ASSERT_EQ(answer.status, 200);
    ASSERT_TRUE(waitUntil([&] {
        return feed.kinds().contains(QStringLiteral("command_finished"));
    })) << "no command_finished among "
        << feed.kinds().join(' ').toStdString();
    // After the two announcements, battery events are dropped and repeats are collapsed, keeping
    // first appearances. The check is therefore on the order in which each kind first appeared.
    QStringList kinds = feed.kinds().mid(2);
    kinds.removeAll(QStringLiteral("battery"));
    kinds.removeDuplicates();
    EXPECT_EQ(kinds, (QStringList{"capture_started", "transfer_progress", "file_saved",
                                  "command_finished"}));
    // Numbering starts at 1 on the feed and rises by exactly 1 across every event, announcements
    // and battery events included.
    qint64 previous = 0;
    for (const QJsonObject& event : feed.events) {
        EXPECT_EQ(event[QStringLiteral("seq")].toInteger(), previous + 1);
        previous = event[QStringLiteral("seq")].toInteger();
    }
    const QJsonObject saved = feed.events[feed.kinds().indexOf(QStringLiteral("file_saved"))];
    const QJsonObject file = answer.json()[QStringLiteral("files")][0].toObject();
    // The file_saved event must describe the same file as the capture's answer.
    for (const char* field : {"name", "size", "sha256", "camera"})
        EXPECT_EQ(saved[QLatin1String(field)], file[QLatin1String(field)]) << field;
}

TEST_F(ApiTest, EventsNeedTheToken) {
    // A complete upgrade request without the token is answered as plain HTTP 401 instead of a
    // handshake.
    const ApiAnswer refused =
        client->sendRaw("GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                        "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                        "Sec-WebSocket-Version: 13\r\n\r\n");
    EXPECT_EQ(refused.status, 401);
}

TEST_F(ApiTest, CloseEndsEveryFeed) {
    EventClient feed(server->port(), token());
    ASSERT_TRUE(waitUntil([&] { return feed.events.size() == 2; }));
    control->close();
    server->close();
    ASSERT_TRUE(waitUntil([&] { return feed.closeCode >= 0; })) << "the feed was not closed";
    EXPECT_EQ(feed.closeCode, QWebSocketProtocol::CloseCodeGoingAway);
    // Messages cannot arrive after the disconnect, so camera_removed must have reached the feed
    // before the close.
    EXPECT_TRUE(feed.kinds().contains(QStringLiteral("camera_removed")));
    EXPECT_EQ(server->clientCount(), 0);
}
