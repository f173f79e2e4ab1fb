// Sequences through the API: bad requests refused with the field or the sequence's message, a
// bracket's events in order and its summary in the state, and DELETE stopping a sequence
// between its shots.
#include "api_fixture.h"
#include "control/sequence_engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>

namespace {

// Drives the sequence endpoint of the fixture's server through its test client and checks the
// answers against the fixture's camera control. The first test walks the kBadRequests table,
// sending each body and comparing the status and the error text. The second subscribes to the
// events WebSocket, starts a bracket and uses kindsOf to reduce the feed to its sequence events in
// order. The third starts a timed sequence and stops it with DELETE. The bad-request test relies
// on none of the refused requests starting a sequence, which it checks at its end.
struct BadRequest {
    const char* body;
    int status;
    const char* error;
};

// Each body is paired with its status: 400 where a field has the wrong JSON type or is unknown,
// 422 where it is well-formed but out of range. Count 0 and count -2 expect the same text whether
// or not a period is given.
const BadRequest kBadRequests[] = {
    {R"({"count":0})", 422, "The count must be at least 1; leave it out to shoot until stopped."},
    {R"({"period":1,"count":-2})", 422,
     "The count must be at least 1; leave it out to shoot until stopped."},
    {R"({"count":2.5})", 400, "'count' must be a whole number"},
    {R"({"period":"soon"})", 400, "'period' must be a number"},
    {R"({"bracket":{"shots":4}})", 422, "A bracket takes 3, 5, 7 or 9 shots."},
    {R"({"bracket":{"shots":3,"step":5}})", 422, "The bracket step must be 1/3 to 3 EV."},
    {R"({"bracket":{"shots":3,"size":1}})", 400, "unknown field 'size'"},
    {R"({"to":"cloud"})", 400, "'to' must be \"pc\" or \"card\""},
    {R"({"to":5})", 400, "'to' must be \"pc\" or \"card\""},
};

// Keeps only the events whose name starts with "sequence", in arrival order, so the other events
// sharing the feed do not disturb the order compared in the bracket test.
QStringList kindsOf(const QList<QJsonObject>& events) {
    QStringList kinds;
    for (const QJsonObject& event : events)
        if (event[QStringLiteral("event")].toString().startsWith(QLatin1String("sequence")))
            kinds << event[QStringLiteral("event")].toString();
    return kinds;
}

} // namespace

TEST_F(ApiTest, BadSequenceRequestsAreRefused) {
    for (const BadRequest& bad : kBadRequests) {
        const ApiAnswer answer = client->call("POST", "/api/v1/cameras/kestrel/sequence", bad.body);
        EXPECT_EQ(answer.status, bad.status) << bad.body;
        EXPECT_EQ(answer.json()[QStringLiteral("error")].toString().toStdString(), bad.error)
            << bad.body;
    }
    // An unknown camera name gives 404 even with an empty, valid body.
    EXPECT_EQ(client->call("POST", "/api/v1/cameras/falcon/sequence", "{}").status, 404);
    // None of the refused requests above may have left a sequence running.
    EXPECT_FALSE(control->sequence().running());
}

// Three pictures at 1 EV on the Heron camera (made the active one): their events, then the
// summary in the state.
TEST_F(ApiTest, ABracketsEventsAndSummary) {
    QList<QJsonObject> events;
    QWebSocket feed;
    QObject::connect(&feed, &QWebSocket::textMessageReceived, [&events](const QString& text) {
        events << QJsonDocument::fromJson(text.toUtf8()).object();
    });
    feed.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events?access_token=%2")
                       .arg(server->port())
                       .arg(QString::fromLatin1(token()))));
    // Waiting for two events before posting makes sure the socket is open and subscribed, so
    // sequence_started cannot be missed.
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 2; })) << "no events";
    const ApiAnswer answer = client->call("POST", "/api/v1/cameras/heron/sequence",
                                          R"({"bracket":{"shots":3,"step":1}})");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    // Three shots at the camera's timing can take a while, hence the 20-second limit. On failure
    // the message lists the sequence events seen so far.
    ASSERT_TRUE(waitUntil([&] { return kindsOf(events).contains("sequence_finished"); }, 20000))
        << kindsOf(events).join(' ').toStdString();
    EXPECT_EQ(kindsOf(events),
              (QStringList{"sequence_started", "sequence_picture", "sequence_picture",
                           "sequence_picture", "sequence_finished"}));
    const QJsonObject state = client->call("GET", "/api/v1/cameras/heron/sequence").json();
    EXPECT_FALSE(state[QStringLiteral("running")].toBool());
    const QJsonObject summary = state[QStringLiteral("summary")].toObject();
    // taken is 1 while pictures holds three entries, so a whole bracket counts once in taken.
    EXPECT_EQ(summary[QStringLiteral("taken")].toInt(), 1);
    EXPECT_EQ(summary[QStringLiteral("pictures")].toArray().size(), 3);
    // With three shots one EV apart, the first picture is at -1 EV.
    EXPECT_EQ(summary[QStringLiteral("pictures")][0][QStringLiteral("ev")].toDouble(), -1);
    // Once the bracket has finished, the exposure offset is back at 0 thirds.
    EXPECT_EQ(control->exposureSteps().currentThirds(), 0);
}

TEST_F(ApiTest, DeleteStopsASequenceBetweenItsShots) {
    const ApiAnswer answer =
        client->call("POST", "/api/v1/cameras/kestrel/sequence", R"({"period":60,"count":5})");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    // The 60-second period keeps the engine waiting after its first shot, which is the window in
    // which DELETE is tried.
    ASSERT_TRUE(waitUntil([&] { return control->sequence().status().taken == 1; }));
    // While a sequence runs, a second POST is refused with 409 rather than replacing it.
    EXPECT_EQ(client->call("POST", "/api/v1/cameras/kestrel/sequence", "{}").status, 409);
    // DELETE answers with the state after stopping, so no separate GET is needed. The summary
    // keeps the one shot already taken.
    const QJsonObject state = client->call("DELETE", "/api/v1/cameras/kestrel/sequence").json();
    EXPECT_FALSE(state[QStringLiteral("running")].toBool());
    EXPECT_EQ(state[QStringLiteral("summary")][QStringLiteral("ending")].toString(),
              QStringLiteral("stopped"));
    EXPECT_EQ(state[QStringLiteral("summary")][QStringLiteral("taken")].toInt(), 1);
}
