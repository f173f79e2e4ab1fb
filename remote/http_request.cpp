/*
 * Parses one HTTP request from the front of a byte buffer without keeping any state between calls.
 * A caller can offer the growing buffer again and again until the result is Complete or Invalid.
 * The buffer is cut into lines, with CR LF or a bare LF ending a line. The request line is checked
 * and its target split into decoded path segments and query fields. Header fields are checked and
 * merged into a lower-case map, and Content-Length decides how many body bytes must follow the
 * blank line. Each helper reports a refusal as an Invalid status and reason, which
 * parseHttpRequest turns into the result.
 */
#include "http_request.h"

#include <QStringDecoder>
#include <optional>

namespace remote {

namespace {

constexpr qsizetype kMaxMethodLength = 16;
constexpr int kMaxHeaderFields = 100;
// A longer Content-Length value is refused with 413 before any digit is summed, so the number
// built from at most ten digits stays small.
constexpr qsizetype kMaxContentLengthDigits = 10;

// The status and reason a helper refuses with; the helpers return nothing when the bytes are
// accepted.
struct Invalid {
    int status;
    QString error;
};

HttpParse invalid(int status, const QString& error) {
    HttpParse parse;
    parse.state = HttpParse::State::Invalid;
    parse.status = status;
    parse.error = error;
    return parse;
}

HttpParse invalid(const Invalid& why) {
    return invalid(why.status, why.error);
}

// The characters of a token (RFC 9110): field names and the method.
bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Empty parts are kept: "a//b" gives {"a", "", "b"}, and an empty text gives one empty part.
QList<QByteArrayView> splitView(QByteArrayView text, char separator) {
    QList<QByteArrayView> parts;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(separator); end >= 0; end = text.indexOf(separator, start)) {
        parts.append(text.sliced(start, end - start));
        start = end + 1;
    }
    parts.append(text.sliced(start));
    return parts;
}

bool isFieldValueChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Allows tab and every byte from space upward except DEL, including bytes of 0x80 and above. A
    // CR or other control byte inside a value is refused.
    return c == '\t' || (byte >= 0x20 && byte != 0x7f);
}

// The line starting at from, without its CR LF or bare LF; nothing while its end has not
// arrived. next is where the following line starts.
std::optional<QByteArrayView> lineAt(QByteArrayView buffer, qsizetype from, qsizetype& next) {
    // With no LF yet, the line is unfinished and the caller waits for more bytes.
    const qsizetype end = buffer.indexOf('\n', from);
    if (end < 0)
        return std::nullopt;
    next = end + 1;
    qsizetype length = end - from;
    if (length > 0 && buffer[end - 1] == '\r')
        --length;
    return buffer.sliced(from, length);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoded UTF-8 text; nothing when an escape is malformed, the bytes are no UTF-8 or
// they hold a NUL.
std::optional<QString> percentDecoded(QByteArrayView text, bool plusIsSpace) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape cut short, such as "%4" at the end, fails; "%41" has i + 2 = 2 < 3 and
            // decodes.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%2F" gives 2 * 16 + 15 = 47, a slash. Segments are split before decoding, so an
            // encoded slash stays inside its segment.
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += plusIsSpace && c == '+' ? ' ' : c;
        }
    }
    // This catches a NUL from "%00" as well as a literal one.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    // Bytes that are not UTF-8, such as a lone "%FF", fail here.
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

std::optional<Invalid> readTarget(QByteArrayView target, HttpRequest& request) {
    const Invalid malformed{400, QStringLiteral("malformed request target")};
    // Only an origin-form target starting with '/' is accepted; "*" or a full URL gets 400.
    if (target.isEmpty() || target[0] != '/')
        return malformed;
    const qsizetype queryStart = target.indexOf('?');
    const QByteArrayView path = queryStart < 0 ? target : target.first(queryStart);
    const QByteArrayView query = queryStart < 0 ? QByteArrayView() : target.sliced(queryStart + 1);
    for (const QByteArrayView segment : splitView(path.sliced(1), '/')) {
        const std::optional<QString> decoded = percentDecoded(segment, false);
        if (!decoded)
            return malformed;
        request.segments << *decoded;
    }
    // "/" splits into one empty segment and is cleared to none; "/a/" keeps {"a", ""}.
    if (request.segments.size() == 1 && request.segments.first().isEmpty())
        request.segments.clear();
    // "a=1&&b" skips the empty field and gives b an empty value.
    for (const QByteArrayView field : splitView(query, '&')) {
        if (field.isEmpty())
            continue;
        const qsizetype equals = field.indexOf('=');
        const std::optional<QString> name =
            percentDecoded(equals < 0 ? field : field.first(equals), true);
        const std::optional<QString> value =
            percentDecoded(equals < 0 ? QByteArrayView() : field.sliced(equals + 1), true);
        if (!name || !value)
            return malformed;
        // A repeated name keeps its first value.
        if (!request.query.contains(*name))
            request.query.insert(*name, *value);
    }
    return std::nullopt;
}

std::optional<Invalid> readRequestLine(QByteArrayView line, HttpRequest& request) {
    const Invalid malformed{400, QStringLiteral("malformed request line")};
    const QList<QByteArrayView> parts = splitView(line, ' ');
    // Exactly single spaces: a doubled space makes an empty fourth part and a 400.
    if (parts.size() != 3)
        return malformed;
    const QByteArrayView method = parts[0];
    if (method.isEmpty() || method.size() > kMaxMethodLength)
        return malformed;
    for (const char c : method)
        if (c < 'A' || c > 'Z')
            return malformed;
    const QByteArrayView version = parts[2];
    // "HTTP/2.0" is answered with 505, while "FOO/1.1" is just malformed.
    if (version == "HTTP/1.0")
        request.http10 = true;
    else if (version != "HTTP/1.1")
        return version.startsWith("HTTP/")
                   ? Invalid{505, QStringLiteral("only HTTP/1.0 and HTTP/1.1 are supported")}
                   : malformed;
    for (const char c : parts[1])
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return malformed;
    request.method = method.toByteArray();
    request.target = parts[1].toByteArray();
    return readTarget(parts[1], request);
}

std::optional<Invalid> readHeaderField(QByteArrayView line, HttpRequest& request) {
    const Invalid malformed{400, QStringLiteral("malformed header field")};
    const qsizetype colon = line.indexOf(':');
    // No colon (-1) or an empty name (0) is malformed.
    if (colon <= 0)
        return malformed;
    for (const char c : line.first(colon))
        if (!isTokenChar(c))
            return malformed;
    const QByteArrayView value = line.sliced(colon + 1).trimmed();
    for (const char c : value)
        if (!isFieldValueChar(c))
            return malformed;
    const QByteArray name = line.first(colon).toByteArray().toLower();
    QByteArray& stored = request.headers[name];
    // "Accept: a" then "Accept: b" gives "a, b"; an empty value adds no separator.
    if (!stored.isEmpty() && !value.isEmpty())
        stored += ", ";
    stored += value.toByteArray();
    return std::nullopt;
}

// The body's length from Content-Length: none when absent; Invalid when it is not one decimal
// number (repeats of the same number allowed) or exceeds the limit.
std::optional<Invalid> readBodyLength(const HttpRequest& request, qsizetype& length) {
    length = 0;
    // Any Transfer-Encoding is refused before Content-Length is read, so a chunked body is never
    // taken as a request body.
    if (request.headers.contains("transfer-encoding"))
        return Invalid{501, QStringLiteral("transfer encodings are not supported")};
    if (!request.headers.contains("content-length"))
        return std::nullopt;
    const Invalid malformed{400, QStringLiteral("malformed Content-Length")};
    qsizetype agreed = -1;
    // Repeated Content-Length fields arrive joined with ", ". "5, 5" gives 5, while "5, 6" is
    // malformed.
    for (const QByteArrayView value : splitView(request.headers["content-length"], ',')) {
        const QByteArrayView digits = value.trimmed();
        if (digits.isEmpty() || digits.size() > kMaxContentLengthDigits)
            return digits.size() > kMaxContentLengthDigits
                       ? Invalid{413, QStringLiteral("request body over 64 kB")}
                       : malformed;
        qsizetype number = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return malformed;
            number = number * 10 + (c - '0');
        }
        if (agreed >= 0 && number != agreed)
            return malformed;
        agreed = number;
    }
    // 65536 bytes are still allowed; 65537 gets 413.
    if (agreed > kMaxBodyBytes)
        return Invalid{413, QStringLiteral("request body over 64 kB")};
    length = agreed;
    return std::nullopt;
}

} // namespace

bool HttpRequest::keepAlive() const {
    const QByteArray connection = header("connection").toLower();
    // HTTP/1.0 closes unless keep-alive is asked for; HTTP/1.1 stays open unless close is named.
    // Both checks look for a substring of the lower-cased field.
    if (http10)
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

bool HttpRequest::upgradeToWebSocket() const {
    // Connection may list several tokens, so "keep-alive, Upgrade" still counts.
    return method == "GET" && header("upgrade").toLower() == "websocket" &&
           header("connection").toLower().contains("upgrade");
}

HttpParse parseHttpRequest(QByteArrayView buffer) {
    HttpParse parse;
    qsizetype position = 0;
    qsizetype next = 0;
    // Empty lines before the request line are passed over.
    std::optional<QByteArrayView> line = lineAt(buffer, position, next);
    // Leading blank lines are skipped only while they stay within the header limit.
    while (line && line->isEmpty() && next <= kMaxHeaderBytes) {
        position = next;
        line = lineAt(buffer, position, next);
    }
    // With no line end yet, the request is Incomplete unless the buffer already exceeds 16 KiB.
    if (!line)
        return buffer.size() > kMaxHeaderBytes
                   ? invalid(414, QStringLiteral("request line too long"))
                   : HttpParse{};
    // next counts from the buffer's start, so skipped blank lines count toward the limit.
    if (next > kMaxHeaderBytes)
        return invalid(414, QStringLiteral("request line too long"));
    if (const std::optional<Invalid> why = readRequestLine(*line, parse.request))
        return invalid(*why);
    int fields = 0;
    for (;;) {
        position = next;
        line = lineAt(buffer, position, next);
        // An unfinished header line means Incomplete. A line ending past 16 KiB, or a buffer
        // already past it, means 431.
        if (!line || next > kMaxHeaderBytes)
            return buffer.size() > kMaxHeaderBytes || (line && next > kMaxHeaderBytes)
                       ? invalid(431, QStringLiteral("request header too long"))
                       : HttpParse{};
        if (line->isEmpty())
            break;
        // A line starting with a blank, an obsolete folded continuation, gets 400; the 101st field
        // gets 431.
        if ((*line)[0] == ' ' || (*line)[0] == '\t' || ++fields > kMaxHeaderFields)
            return invalid(fields > kMaxHeaderFields ? 431 : 400,
                           fields > kMaxHeaderFields ? QStringLiteral("too many header fields")
                                                     : QStringLiteral("malformed header field"));
        if (const std::optional<Invalid> why = readHeaderField(*line, parse.request))
            return invalid(*why);
    }
    qsizetype bodyLength = 0;
    if (const std::optional<Invalid> why = readBodyLength(parse.request, bodyLength))
        return invalid(*why);
    // The body has not all arrived; the next call parses everything again.
    if (buffer.size() - next < bodyLength)
        return HttpParse{};
    parse.request.body = buffer.sliced(next, bodyLength).toByteArray();
    // A 78-byte head with a 5-byte body consumes 83 bytes, which is how many the connection skips.
    parse.consumed = next + bodyLength;
    parse.state = HttpParse::State::Complete;
    return parse;
}

} // namespace remote
