// The request reader on its own: whole requests, requests still arriving, and the refusals with
// their status; the API's [ADDRESS:]PORT.
#include "remote/api_address.h"
#include "remote/http_request.h"

#include <gtest/gtest.h>

using remote::HttpParse;
using remote::parseHttpRequest;

// One buffer holds a whole request and the start of the next, so consumed must stop 3 bytes short,
// before "GET"; the 12-byte body ends with the newline. The query is percent-decoded, a key
// without a value is allowed, and a header given twice under different case is joined as "1, 2".
TEST(RequestParsing, WholeRequest) {
    const QByteArray bytes =
        "PUT /api/v1/cameras/kestrel/settings?access_token=a%20b&x HTTP/1.1\r\n"
        "Host: h\r\nContent-Length: 12\r\nX-Twice: 1\r\nx-twice: 2\r\n\r\n"
        "{\"iso\":\"1\"}\nGET";
    const HttpParse parse = parseHttpRequest(bytes);
    ASSERT_EQ(parse.state, HttpParse::State::Complete);
    EXPECT_EQ(parse.request.method, "PUT");
    EXPECT_EQ(parse.request.segments, (QStringList{"api", "v1", "cameras", "kestrel", "settings"}));
    EXPECT_EQ(parse.request.query.value(QStringLiteral("access_token")), QStringLiteral("a b"));
    EXPECT_EQ(parse.request.header("x-twice"), "1, 2");
    EXPECT_EQ(parse.request.body, "{\"iso\":\"1\"}\n");
    EXPECT_EQ(parse.consumed, bytes.size() - 3);
    EXPECT_TRUE(parse.request.keepAlive());
}

TEST(RequestParsing, StillArriving) {
    const QByteArray whole = "POST /a HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd";
    // Every proper prefix, the empty one included, must be Incomplete rather than Invalid, right
    // up to the missing last body byte.
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_EQ(parseHttpRequest(whole.first(length)).state, HttpParse::State::Incomplete)
            << length;
    EXPECT_EQ(parseHttpRequest(whole).state, HttpParse::State::Complete);
}

TEST(RequestParsing, Refusals) {
    struct Case {
        QByteArray bytes;
        int status;
    };
    // Several rows end before the head's blank line, so a bad line is refused as soon as it is
    // read. A Content-Length too large to hold gives 413 rather than 400, like one just over 64
    // kB, while negative or conflicting lengths give 400. A target longer than kMaxHeaderBytes
    // gives 414 without any line end.
    const Case cases[] = {
        {"GET /a HTTP/1.1 x\r\n", 400},
        {"GET a HTTP/1.1\r\n", 400},
        {"GET /a\x01 HTTP/1.1\r\n", 400},
        {"GET /a HTTP/1.2\r\n", 505},
        {"GET /a%2 HTTP/1.1\r\n\r\n", 400},
        {"GET /a%00 HTTP/1.1\r\n\r\n", 400},
        {"GET /%ff HTTP/1.1\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nNo colon\r\n\r\n", 400},
        {"GET /a HTTP/1.1\r\nBad name: 1\r\n\r\n", 400},
        {"POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 413},
        {"POST /a HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", 413},
        {"GET /" + QByteArray(remote::kMaxHeaderBytes, 'a'), 414},
    };
    for (const Case& each : cases) {
        const HttpParse parse = parseHttpRequest(each.bytes);
        EXPECT_EQ(parse.state, HttpParse::State::Invalid) << each.bytes.left(60).toStdString();
        EXPECT_EQ(parse.status, each.status) << each.bytes.left(60).toStdString();
    }
}

TEST(ApiAddressOption, Forms) {
    struct Case {
        const char* text;
        bool allowRemote;
        const char* address; // empty: refused
        quint16 port;
    };
    // A bare port binds loopback, or every IPv4 address when remote use is allowed, and localhost
    // maps to 127.0.0.1. Other addresses need allowRemote. Port 0 is accepted but 65536 is not,
    // and host names other than localhost are refused even when remote use is allowed.
    const Case cases[] = {
        {"8765", false, "127.0.0.1", 8765},
        {"8765", true, "0.0.0.0", 8765},
        {"127.0.0.1:0", false, "127.0.0.1", 0},
        {"[::1]:9000", false, "::1", 9000},
        {"localhost:9000", false, "127.0.0.1", 9000},
        {"192.168.1.5:9000", false, "", 0},
        {"192.168.1.5:9000", true, "192.168.1.5", 9000},
        {"65536", false, "", 0},
        {"port", false, "", 0},
        {"example.org:80", true, "", 0},
    };
    for (const Case& each : cases) {
        const auto parsed =
            remote::parseApiAddress(QString::fromLatin1(each.text), each.allowRemote);
        // An empty expected address marks a refusal, which comes back as the QString alternative.
        if (*each.address == '\0') {
            EXPECT_TRUE(std::holds_alternative<QString>(parsed)) << each.text;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<remote::ApiAddress>(parsed)) << each.text;
        const auto& address = std::get<remote::ApiAddress>(parsed);
        EXPECT_EQ(address.address.toString(), QLatin1String(each.address)) << each.text;
        EXPECT_EQ(address.port, each.port) << each.text;
    }
}
