/*
 * Sets up each remote API test: simulated cameras, a token in the temporary config folder, a
 * server on loopback port 0 so the system picks a free port, and a connected client.
 */
#include "api_fixture.h"

void ApiTest::SetUp() {
    ControlTest::SetUp();
    control = openCameras(1, 1);
    QString error;
    std::optional<remote::ApiToken> apiToken =
        remote::ApiToken::loadOrCreate(configFolder.filePath(QStringLiteral("api-token")), error);
    ASSERT_TRUE(apiToken) << error.toStdString();
    server = std::make_unique<remote::ApiServer>(*control, std::move(*apiToken));
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0, error)) << error.toStdString();
    client = newClient();
}

// Destroyed in reverse order of creation, because the server was built over *control.
void ApiTest::TearDown() {
    client.reset();
    server.reset();
    control.reset();
}

std::unique_ptr<ApiTestClient> ApiTest::newClient() {
    auto created = std::make_unique<ApiTestClient>(server->port(), token());
    EXPECT_TRUE(created->connectToServer());
    return created;
}
