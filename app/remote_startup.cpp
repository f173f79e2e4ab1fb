/*
 * Starts the remote API in two steps that can each fail: the token is loaded or made, then the
 * server listens. The addresses and the token are printed on standard output only after both steps
 * succeed.
 */
#include "remote_startup.h"

#include "platform/debug_output.h"
#include "platform/standard_output.h"

std::unique_ptr<remote::ApiServer> startRemoteApi(control::CameraControl& control,
                                                  const remote::ApiAddress& address) {
    QString error;
    const QString tokenFile = remote::ApiToken::defaultFile();
    std::optional<remote::ApiToken> token = remote::ApiToken::loadOrCreate(tokenFile, error);
    if (!token) {
        platform::debugPrintf("camera-remote: no API token: %s\n", qPrintable(error));
        return nullptr;
    }
    // The token is moved into the server, so later reads go through server->token().
    auto server = std::make_unique<remote::ApiServer>(control, std::move(*token));
    if (!server->listen(address.address, address.port, error)) {
        platform::debugPrintf("camera-remote: the remote API cannot listen on %s port %u: %s\n",
                              qPrintable(address.address.toString()), address.port,
                              qPrintable(error));
        return nullptr;
    }
    // The same base URL is printed twice: with /api/v1 for the API and with / for the web remote.
    platform::stdPrintf("Remote API: %s/api/v1\nWeb remote: %s/\nAPI token: %s (in %s)\n",
                        qPrintable(server->baseUrl()), qPrintable(server->baseUrl()),
                        server->token().value().constData(), qPrintable(tokenFile));
    return server;
}

QString remoteAccessText(const remote::ApiServer& server) {
    return QStringLiteral("Remote API %1/api/v1   token %2")
        .arg(server.baseUrl(), QString::fromLatin1(server.token().value()));
}
