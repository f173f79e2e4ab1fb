/*
 * Serves the remote API by routing each request from the connections: the page at / and
 * /index.html needs no token, any path the /api/v1 table does not cover gets 404, then the token
 * is checked, and only then does the table's handler run. The constructor builds the route table
 * from its own two routes and the camera, settings, file and sequence endpoints, while frame
 * streams and WebSocket clients are handed over later through addStream and adoptWebSocket. A
 * shared counter tracks open clients, so acceptClients can refuse more than kMostClients and close
 * can wait for them to go.
 */
#include "api_server.h"

#include "api_names.h"
#include "http_connection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <utility>

// The page and the OpenAPI document, linked from a static library (outside any namespace, as
// the resource's functions are).
static void initialiseResources() {
    Q_INIT_RESOURCE(remote);
}

namespace remote {

namespace {

// How long close keeps pumping events for the clients to go, in milliseconds.
constexpr int kCloseWaitMs = 1000;

QByteArray resource(const QString& name) {
    // A resource that cannot be opened yields an empty body, not an error.
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder the command layer's files go into now (the working directory unless the session
// names one).
QString sessionFolder(const control::CameraControl& control) {
    const std::filesystem::path& folder = control.sessionFolder();
    return folder.empty() ? QDir::currentPath() : QString::fromStdString(folder.string());
}

HttpResponse resourceResponse(const QString& name, const QByteArray& type) {
    HttpResponse response;
    response.contentType = type;
    response.body = resource(name);
    // no-cache makes browsers revalidate the page and the document instead of reusing a stale
    // copy.
    response.addHeader("Cache-Control", "no-cache");
    return response;
}

// The token of the Authorization field ("Bearer TOKEN", the scheme in any case).
QByteArrayView bearerToken(const QByteArray& authorization) {
    const QByteArrayView field(authorization);
    // Seven is the length of "Bearer " with its space. For example "bearer  abc " yields "abc". A
    // field with another scheme yields an empty view, which never matches the 64-digit token
    // because the lengths differ.
    if (field.size() < 7 || field.first(7).toByteArray().toLower() != "bearer ")
        return {};
    return field.sliced(7).trimmed();
}

} // namespace

ApiServer::ApiServer(control::CameraControl& control, ApiToken token, QObject* parent)
    : QObject(parent), control_(control), token_(std::move(token)),
      api_({QStringLiteral("api"), QStringLiteral("v1")}), cameras_(control), settings_(control),
      files_(SessionFiles([&control] { return sessionFolder(control); })), sequences_(control),
      streams_(control), events_(control) {
    initialiseResources();
    // This caps only the connections queued before acceptClients runs; acceptClients enforces the
    // count of accepted clients itself.
    listener_.setMaxPendingConnections(kMostClients);
    connect(&listener_, &QTcpServer::newConnection, this, &ApiServer::acceptClients);
    addOwnRoutes();
    cameras_.addTo(api_);
    settings_.addTo(api_);
    files_.addTo(api_);
    sequences_.addTo(api_);
}

ApiServer::~ApiServer() {
    close();
}

void ApiServer::addOwnRoutes() {
    api_.add("GET", QStringLiteral("openapi.json"), [](const ApiRequest&) {
        return resourceResponse(QStringLiteral(":/remote/openapi.json"), "application/json");
    });
    api_.add("GET", QStringLiteral("events"), [](const ApiRequest& request) {
        if (!request.http.upgradeToWebSocket()) {
            HttpResponse response =
                errorResponse(426, QStringLiteral("a WebSocket upgrade is expected"));
            response.addHeader("Upgrade", "websocket");
            return response;
        }
        HttpResponse response;
        response.then = HttpResponse::Then::UpgradeToWebSocket;
        return response;
    });
}

bool ApiServer::listen(const QHostAddress& address, quint16 port, QString& error) {
    if (listener_.listen(address, port))
        return true;
    error = listener_.errorString();
    return false;
}

QString ApiServer::baseUrl() const {
    const QHostAddress address = listener_.serverAddress();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("http://%1:%2").arg(host).arg(listener_.serverPort());
}

void ApiServer::acceptClients() {
    while (listener_.hasPendingConnections()) {
        QTcpSocket* socket = listener_.nextPendingConnection();
        // A refused socket is answered with 503 and is never counted; it deletes itself once its
        // disconnection completes.
        if (closed_ || *clients_ >= kMostClients) {
            HttpResponse busy = errorResponse(503, QStringLiteral("too many clients"));
            socket->write(responseHead(busy, false) + busy.body);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            continue;
        }
        // A client counts until its connection closes or its socket goes, whichever comes
        // first; the count outlives the server, as sockets may go after it.
        ++*clients_;
        // Both signals can fire for one socket, and the shared flag lets only the first one
        // decrement, so the count cannot drop twice for a client.
        const auto release = [clients = clients_, counted = std::make_shared<bool>(true)] {
            if (std::exchange(*counted, false))
                --*clients;
        };
        connect(socket, &QTcpSocket::disconnected, release);
        connect(socket, &QObject::destroyed, release);
        // Drops the pointers of connections already deleted, so the list does not grow with every
        // client served.
        connections_.removeAll(nullptr);
        connections_.append(new HttpConnection(socket, *this));
    }
}

bool ApiServer::authorised(const HttpRequest& request) const {
    const QByteArray authorization = request.header("authorization");
    // A present Authorization field decides alone: a wrong bearer token is refused even when the
    // query carries the right one.
    if (!authorization.isEmpty())
        return token_.matches(bearerToken(authorization));
    const QString queryToken = request.query.value(QStringLiteral("access_token"));
    // The query token counts for GET only, and an empty one is refused before any comparison.
    return request.method == "GET" && !queryToken.isEmpty() && token_.matches(queryToken.toUtf8());
}

HttpResponse ApiServer::page(const HttpRequest& request) const {
    if (request.method != "GET") {
        HttpResponse response = errorResponse(405, QStringLiteral("method not allowed"));
        response.addHeader("Allow", "GET");
        return response;
    }
    HttpResponse response =
        resourceResponse(QStringLiteral(":/remote/index.html"), "text/html; charset=utf-8");
    response.addHeader("Content-Security-Policy",
                       "default-src 'self'; script-src 'unsafe-inline'; style-src "
                       "'unsafe-inline'; img-src 'self' blob:; connect-src 'self'");
    response.addHeader("X-Content-Type-Options", "nosniff");
    return response;
}

HttpResponse ApiServer::respond(const HttpRequest& request) {
    // Once close has run, every request gets 503 and its connection is told to close.
    if (closed_) {
        HttpResponse response = errorResponse(503, QStringLiteral("the program is closing"));
        response.then = HttpResponse::Then::Close;
        return response;
    }
    // Only the page is served without a token, and a path outside the table gets 404 before the
    // token is checked.
    if (request.segments.isEmpty() || request.segments == QStringList{QStringLiteral("index.html")})
        return page(request);
    if (!api_.covers(request.segments))
        return errorResponse(404, QStringLiteral("no such resource"));
    if (!authorised(request)) {
        HttpResponse response = errorResponse(401, QStringLiteral("a valid token is required"));
        response.addHeader("WWW-Authenticate", "Bearer realm=\"camera-remote\"");
        return response;
    }
    return api_.dispatch(request);
}

void ApiServer::addStream(QTcpSocket* socket, const QString& camera) {
    // An unknown camera id becomes Make::None rather than refusing the stream.
    streams_.add(socket, cameraOfId(camera).value_or(control::Make::None));
}

void ApiServer::adoptWebSocket(QTcpSocket* socket) {
    events_.adopt(socket);
}

void ApiServer::close() {
    // Runs once; later calls, including the destructor's, return at once.
    if (closed_)
        return;
    closed_ = true;
    listener_.close();
    streams_.closeAll();
    events_.closeAll();
    for (const QPointer<HttpConnection>& connection : connections_)
        if (connection != nullptr)
            connection->shutDown();
    // Pumps events in 10 ms slices so sockets can finish disconnecting and their release lambdas
    // can lower the count. It gives up after kCloseWaitMs even if clients remain.
    const QDeadlineTimer deadline(kCloseWaitMs);
    while (*clients_ > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace remote
