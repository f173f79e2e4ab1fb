// The API's routes: a method and a path pattern per handler, in one table that new endpoints
// join with add(). Patterns are segment lists such as "cameras/{id}/capture"; a last segment
// "{name*}" takes the rest of the path, slashes included.
#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace remote {

// A request as a handler sees it: the request and the values of the pattern's {fields}.
struct ApiRequest {
    const HttpRequest& http;
    QHash<QString, QString> fields;

    QString field(const QString& name) const { return fields.value(name); }
};

using RouteHandler = std::function<HttpResponse(const ApiRequest&)>;

class RouteTable {
  public:
    // pattern is relative to prefix given at construction ("" for the root).
    explicit RouteTable(QStringList prefix) : prefix_(std::move(prefix)) {}

    void add(const QByteArray& method, const QString& pattern, RouteHandler handler);

    // The handler's answer; 404 when no pattern matches the path, 405 with the methods allowed
    // when one matches with another method.
    HttpResponse dispatch(const HttpRequest& request) const;
    // Whether the path lies under the table's prefix.
    bool covers(const QStringList& segments) const;

  private:
    struct Route {
        QByteArray method;
        QStringList pattern;
        RouteHandler handler;
    };
    static bool match(const QStringList& pattern, const QStringList& segments,
                      QHash<QString, QString>& fields);

    QStringList prefix_;
    QList<Route> routes_;
};

} // namespace remote
