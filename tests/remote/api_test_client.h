// A client of the remote API for tests in the server's own thread: it writes a request and
// dispatches events until the whole answer has arrived (the server answers from the same
// event loop), with a deadline that names what did not arrive.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QTcpSocket>
#include <memory>

struct ApiAnswer {
    int status = 0; // 0: no answer before the deadline or the connection closed
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QJsonObject json() const;
    QByteArray header(const QByteArray& name) const { return headers.value(name); }
};

class ApiTestClient {
  public:
    ApiTestClient(quint16 port, QByteArray token);

    // The request with the token in the Authorization field (none when token is empty).
    ApiAnswer call(const QByteArray& method, const QByteArray& target,
                   const QByteArray& body = QByteArray());
    ApiAnswer callWithToken(const QByteArray& token, const QByteArray& method,
                            const QByteArray& target, const QByteArray& body = QByteArray());
    // The bytes as given, then the answer.
    ApiAnswer sendRaw(const QByteArray& bytes);
    // Writes the bytes without waiting; answer() collects the answer later.
    void send(const QByteArray& bytes);
    ApiAnswer answer(int limitMs = 10000);

    QTcpSocket& socket() { return *socket_; }
    bool connectToServer();

  private:
    quint16 port_;
    QByteArray token_;
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray received_;
};

// The request's bytes: request line, Host, Content-Length when there is a body, Authorization
// when a token is given.
QByteArray requestBytes(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                        const QByteArray& token);
