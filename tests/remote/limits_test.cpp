// Limits: a command for a busy camera gets 409 at once, bodies over 64 kB and malformed
// requests are refused, at most 16 clients at once.
#include "api_fixture.h"

#include <QElapsedTimer>

TEST_F(ApiTest, BusyCameraRefusedAtOnce) {
    kestrel_sim::setTimeFactor(0.3);
    auto second = newClient();
    ApiAnswer refused;
    QElapsedTimer refusal;
    // On the capture's commandStarted, a second client asks kestrel to autofocus and waits inside
    // the slot. answer() runs the event loop, so the server handles that request while the capture
    // is still in progress. The timer's validity makes the slot act only once, even if another
    // command starts.
    QObject::connect(control.get(), &control::CameraControl::commandStarted, control.get(), [&] {
        if (refusal.isValid())
            return;
        refusal.start();
        second->send(requestBytes("POST", "/api/v1/cameras/kestrel/af", {}, token()));
        refused = second->answer();
    });
    const ApiAnswer capture =
        client->call("POST", "/api/v1/cameras/kestrel/capture", R"({"to":"file"})");
    EXPECT_EQ(capture.status, 200);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json()[QStringLiteral("error")].toString(), QStringLiteral("camera busy"));
}

TEST_F(ApiTest, MalformedRequestsRefused) {
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    };
    // 65537 is one byte over 64 kB, and only the head is sent, so the Content-Length alone must
    // bring the 413.
    const Case cases[] = {
        {"body over 64 kB",
         "POST /api/v1/cameras/kestrel/capture HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", 413},
        {"garbage", "HELLO\r\n\r\n", 400},
        {"lower-case method", "get / HTTP/1.1\r\n\r\n", 400},
        {"HTTP/2", "GET / HTTP/2.0\r\n\r\n", 505},
        {"chunked body",
         "POST /api/v1/cameras/kestrel/af HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         501},
        {"header folded", "GET / HTTP/1.1\r\nX-A: 1\r\n continued\r\n\r\n", 400},
        {"header too long", "GET / HTTP/1.1\r\nX-A: " + QByteArray(20000, 'a') + "\r\n\r\n", 431},
        {"bad escape", "GET /api/v1/files/%zz HTTP/1.1\r\n\r\n", 400},
    };
    // Each case gets a new connection, so a refusal on one case cannot affect the next.
    for (const Case& each : cases) {
        auto fresh = newClient();
        EXPECT_EQ(fresh->sendRaw(each.request).status, each.status) << each.what;
    }
}

TEST_F(ApiTest, SixteenClientsAtOnce) {
    std::vector<std::unique_ptr<ApiTestClient>> clients;
    clients.push_back(std::move(client));
    while (clients.size() < remote::ApiServer::kMostClients)
        clients.push_back(newClient());
    ASSERT_TRUE(
        waitUntil([&] { return server->clientCount() == remote::ApiServer::kMostClients; }));
    // One client over the limit: it sends nothing, and answer() reads the 503 the server sends on
    // its own.
    ApiTestClient extra(server->port(), token());
    extra.connectToServer();
    const ApiAnswer refused = extra.answer();
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(clients.front()->call("GET", "/api/v1/cameras").status, 200);
    // Destroying the last client closes its socket, which frees a slot for a new client.
    clients.pop_back();
    ASSERT_TRUE(waitUntil([&] { return server->clientCount() < remote::ApiServer::kMostClients; }));
    EXPECT_EQ(newClient()->call("GET", "/api/v1/cameras").status, 200);
}
