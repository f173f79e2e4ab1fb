// The token: made once from the system's random source into a file only the user can read,
// the same at the next start; requests without it or with another get 401 and nothing is done.
#include "api_fixture.h"
#include "remote/api_token.h"

#include <QFile>
#include <QSignalSpy>
#include <sys/stat.h>

namespace {

// Keeps only the permission bits of st_mode and drops the file-type bits, so the result compares
// directly with 0600.
mode_t fileMode(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

} // namespace

// The token goes in a subfolder that the empty temporary folder lacks, so the first load also has
// to create it. A second load must return the same 64-byte value, and a file elsewhere must give a
// different one, so the value is not fixed.
TEST(ApiTokenFile, MadeOncePrivateAndKept) {
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("camera-remote/api-token"));
    QString error;
    const std::optional<remote::ApiToken> first = remote::ApiToken::loadOrCreate(file, error);
    ASSERT_TRUE(first) << error.toStdString();
    EXPECT_EQ(first->value().size(), 64);
    EXPECT_EQ(fileMode(file), 0600u);
    const std::optional<remote::ApiToken> again = remote::ApiToken::loadOrCreate(file, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value(), first->value());
    QTemporaryDir otherConfig;
    const std::optional<remote::ApiToken> other =
        remote::ApiToken::loadOrCreate(otherConfig.filePath(QStringLiteral("api-token")), error);
    ASSERT_TRUE(other);
    EXPECT_NE(other->value(), first->value());
}

// Loosening the mode to 0644 between loads checks that loading an existing file restores 0600, not
// only creating a new one.
TEST(ApiTokenFile, ReadableFileMadePrivate) {
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("api-token"));
    QString error;
    ASSERT_TRUE(remote::ApiToken::loadOrCreate(file, error));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    ASSERT_TRUE(remote::ApiToken::loadOrCreate(file, error));
    EXPECT_EQ(fileMode(file), 0600u);
}

// Besides one differing byte, the cases cover each argument being a prefix of the other and an
// empty argument. Unequal lengths must give false rather than a match on the shared part.
TEST(ApiTokenCompare, EqualOnlyWhenEveryByteIs) {
    EXPECT_TRUE(remote::equalInConstantTime("abcd", "abcd"));
    EXPECT_FALSE(remote::equalInConstantTime("abcd", "abce"));
    EXPECT_FALSE(remote::equalInConstantTime("abc", "abcd"));
    EXPECT_FALSE(remote::equalInConstantTime("abcde", "abcd"));
    EXPECT_FALSE(remote::equalInConstantTime("", "abcd"));
}

TEST_F(ApiTest, TokenRules) {
    const QByteArray right = token();
    QByteArray wrong = right;
    // Byte 10 becomes 'b' if it was 'a' and 'a' otherwise, so wrong has the token's length and
    // differs from it in exactly one byte.
    wrong[10] = wrong[10] == 'a' ? 'b' : 'a';
    const QByteArray capture = "/api/v1/cameras/kestrel/capture";
    const QByteArray body = R"({"to":"file"})";
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    };
    // Only the last two rows are accepted. A token in the query counts only for GET, and the Basic
    // scheme and a token with one extra byte are refused. The hand-written Content-Length of 13 is
    // the length of body.
    const Case cases[] = {
        {"missing", requestBytes("POST", capture, body, {}), 401},
        {"wrong", requestBytes("POST", capture, body, wrong), 401},
        {"longer", requestBytes("POST", capture, body, right + "0"), 401},
        {"other scheme",
         "POST " + capture + " HTTP/1.1\r\nAuthorization: Basic " + right +
             "\r\nContent-Length: 13\r\n\r\n" + body,
         401},
        {"in the query of a POST",
         requestBytes("POST", capture + "?access_token=" + right, body, {}), 401},
        {"wrong in the query", requestBytes("GET", "/api/v1/cameras?access_token=" + wrong, {}, {}),
         401},
        {"right in the query of a GET",
         requestBytes("GET", "/api/v1/cameras?access_token=" + right, {}, {}), 200},
        {"right", requestBytes("POST", capture, body, right), 200},
    };
    // Taking the spy and the file list before any request lets each refused case show that it
    // started no command and wrote no file.
    QSignalSpy started(control.get(), &control::CameraControl::commandStarted);
    const std::vector<std::string> filesBefore = workDir.files();
    for (const Case& each : cases) {
        const ApiAnswer answer = client->sendRaw(each.request);
        EXPECT_EQ(answer.status, each.status) << each.what;
        if (each.status == 401) {
            EXPECT_EQ(answer.header("www-authenticate"), "Bearer realm=\"camera-remote\"");
            EXPECT_EQ(started.count(), 0) << each.what << ": a command ran";
            EXPECT_EQ(workDir.files(), filesBefore) << each.what << ": a file was written";
        }
    }
    // Exactly one command ran, from the final POST, so the accepted GET of the camera list started
    // none.
    EXPECT_EQ(started.count(), 1);
}

// The empty token makes requestBytes leave out the Authorization field altogether.
TEST_F(ApiTest, PageNeedsNoToken) {
    const ApiAnswer answer = client->callWithToken({}, "GET", "/");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("content-type"), "text/html; charset=utf-8");
    EXPECT_TRUE(answer.body.contains("<title>Camera Remote Control</title>"));
}
