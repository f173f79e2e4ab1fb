// Fixture for the remote API against the simulated cameras without a window: the command
// layer with a Kestrel and a Heron camera (Kestrel active), the server on a free loopback port
// with a token in a temporary configuration folder, and a client.
#pragma once

#include "api_test_client.h"
#include "control_fixture.h"
#include "remote/api_server.h"

#include <QTemporaryDir>
#include <memory>

class ApiTest : public ControlTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    QByteArray token() const { return server->token().value(); }
    // A client of its own, connected.
    std::unique_ptr<ApiTestClient> newClient();

    QTemporaryDir configFolder;
    std::unique_ptr<control::CameraControl> control;
    std::unique_ptr<remote::ApiServer> server;
    std::unique_ptr<ApiTestClient> client;
};
