/*
 * Routes a request to the handler whose method and path pattern match it. add splits each pattern
 * into segments once. dispatch removes the table's prefix from the path and tries the routes in
 * the order they were added; the first route matching both pattern and method answers. Routes that
 * match only by pattern supply the methods for the Allow field of the 405.
 */
#include "route_table.h"

namespace remote {

namespace {

// "{}" has size 2 and is not a field, so a field needs at least one character between the braces.
bool isField(const QString& segment) {
    return segment.size() > 2 && segment.startsWith(QLatin1Char('{')) &&
           segment.endsWith(QLatin1Char('}'));
}

} // namespace

void RouteTable::add(const QByteArray& method, const QString& pattern, RouteHandler handler) {
    // Because of SkipEmptyParts, "cameras//{id}/" gives the same segments as "cameras/{id}".
    routes_.append(
        {method, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler)});
}

bool RouteTable::covers(const QStringList& segments) const {
    // With prefix ["api"], the path ["api", "cameras"] and ["api"] itself are covered, but
    // ["cameras"] is not.
    return segments.size() >= prefix_.size() && segments.mid(0, prefix_.size()) == prefix_;
}

// Field values may not be empty; a rest field takes at least one segment.
bool RouteTable::match(const QStringList& pattern, const QStringList& segments,
                       QHash<QString, QString>& fields) {
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString& part = pattern[i];
        // A "{x*}" that is not the pattern's last part takes the ordinary field branch below,
        // stored under the name "x*".
        if (i == pattern.size() - 1 && part.endsWith(QLatin1String("*}")) && isField(part)) {
            if (segments.size() <= i)
                return false;
            // The name drops "{" and "*}", so "{path*}" stores "path". With segments a/b/c and i =
            // 1, the stored value is "b/c".
            fields.insert(part.mid(1, part.size() - 3), segments.mid(i).join(QLatin1Char('/')));
            return true;
        }
        if (i >= segments.size())
            return false;
        if (isField(part)) {
            if (segments[i].isEmpty())
                return false;
            fields.insert(part.mid(1, part.size() - 2), segments[i]);
        } else if (part != segments[i]) {
            return false;
        }
    }
    // Every pattern part matched, so a path longer than the pattern still fails: "cameras/{id}"
    // does not match "cameras/k/capture".
    return pattern.size() == segments.size();
}

HttpResponse RouteTable::dispatch(const HttpRequest& request) const {
    if (!covers(request.segments))
        return errorResponse(404, QStringLiteral("no such resource"));
    const QStringList path = request.segments.mid(prefix_.size());
    QByteArrayList allowed;
    for (const Route& route : routes_) {
        QHash<QString, QString> fields;
        if (!match(route.pattern, path, fields))
            continue;
        if (route.method == request.method)
            return route.handler(ApiRequest{request, std::move(fields)});
        // The pattern fits but the method differs; the method is recorded so a 405 can list it.
        allowed << route.method;
    }
    if (allowed.isEmpty())
        return errorResponse(404, QStringLiteral("no such resource"));
    HttpResponse response = errorResponse(405, QStringLiteral("method not allowed"));
    response.addHeader("Allow", allowed.join(", "));
    return response;
}

} // namespace remote
