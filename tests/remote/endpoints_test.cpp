// Each endpoint's main path and its refusals, in one table: malformed JSON, wrong types and
// unknown fields get 400, values not in the camera's list 422, each naming the field; unknown
// cameras, files and paths 404; the files are the session folder's.
#include "api_fixture.h"
#include "naming/file_name_template.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <filesystem>

namespace {

// Holds one request, sent with the fixture's token, and what its answer must show. An empty body
// sends no body, and an empty field skips the check of the answer's "field".
struct EndpointCase {
    const char* method;
    const char* target;
    const char* body;
    int status;
    // The answer's "field", or a text its body holds.
    const char* field;
    const char* contains;
};

// The rows run in order over one connection, so earlier rows can change what later ones see. Type
// errors give 400 (iso as a number, on as a string), as do missing or extra fields, and the extra
// field is named even beside valid ones. Values outside the camera's own choices give 422, so an
// image size kestrel refuses is accepted by heron. Unknown cameras give 404 naming "id". File
// names with an encoded slash before .. or with a leading dot give 400, and names not found give
// 404.
const EndpointCase kCases[] = {
    {"GET", "/api/v1/cameras", "", 200, "", "\"model\":\"Kestrel KX-7\""},
    {"GET", "/api/v1/cameras/kestrel/settings", "", 200, "", "\"iso\":{\"choices\""},
    {"GET", "/api/v1/cameras/osprey/settings", "", 404, "id", ""},
    {"PUT", "/api/v1/cameras/kestrel/settings", R"({"iso":"400"})", 200, "", "\"value\":\"400\""},
    {"PUT", "/api/v1/cameras/kestrel/settings", R"({"iso":"401"})", 422, "iso", ""},
    {"PUT", "/api/v1/cameras/kestrel/settings", R"({"iso":400})", 400, "iso", ""},
    {"PUT", "/api/v1/cameras/kestrel/settings", R"({"iso":"400","shutter":"1/8"})", 400, "shutter",
     ""},
    {"PUT", "/api/v1/cameras/kestrel/settings", R"({"image_size":"L 2400x1600"})", 422,
     "image_size", ""},
    {"PUT", "/api/v1/cameras/heron/settings", R"({"image_size":"M 1800x1200"})", 200, "",
     "\"value\":\"M 1800x1200\""},
    {"POST", "/api/v1/cameras/kestrel/capture", R"({"to":"file"})", 200, "", "\"sha256\":\""},
    {"POST", "/api/v1/cameras/heron/capture", R"({"to":"memory"})", 200, "",
     "\"url\":\"/api/v1/cameras/heron/picture\""},
    {"POST", "/api/v1/cameras/kestrel/capture", R"({"to":"disk"})", 422, "to", ""},
    {"POST", "/api/v1/cameras/kestrel/capture", R"({"to":1})", 400, "to", ""},
    {"POST", "/api/v1/cameras/kestrel/capture", R"({})", 400, "to", ""},
    {"POST", "/api/v1/cameras/kestrel/capture", R"({"to":"file","flash":true})", 400, "flash", ""},
    {"POST", "/api/v1/cameras/kestrel/capture", R"({"to":"file")", 400, "", "malformed JSON"},
    {"POST", "/api/v1/cameras/kestrel/capture", R"(["file"])", 400, "", "JSON object"},
    {"POST", "/api/v1/cameras/falcon/capture", R"({"to":"file"})", 404, "id", ""},
    {"GET", "/api/v1/cameras/kestrel/capture", "", 405, "", ""},
    {"POST", "/api/v1/cameras/kestrel/af", "", 200, "", "\"command\":\"af\""},
    {"POST", "/api/v1/cameras/kestrel/af", R"({"area":"centre"})", 400, "area", ""},
    {"POST", "/api/v1/cameras/kestrel/liveview", R"({"on":"yes"})", 400, "on", ""},
    {"POST", "/api/v1/cameras/kestrel/liveview", R"({"on":false})", 200, "", "\"live_view\":false"},
    {"POST", "/api/v1/cameras/kestrel/movie", R"({"action":"pause"})", 422, "action", ""},
    {"POST", "/api/v1/cameras/kestrel/movie", R"({"action":"stop"})", 409, "", "no movie records"},
    {"GET", "/api/v1/cameras/kestrel/picture", "", 404, "", "no picture"},
    {"GET", "/api/v1/files/missing.jpg", "", 404, "name", ""},
    {"GET", "/api/v1/files/..%2Fpasswd", "", 400, "name", ""},
    {"GET", "/api/v1/files/.hidden.jpg.part", "", 400, "name", ""},
    {"GET", "/api/v1/files/heron.hmd", "", 404, "name", ""},
    {"GET", "/api/v1/openapi.json", "", 200, "", "\"openapi\":"},
    {"GET", "/api/v1/events", "", 426, "", "WebSocket"},
    {"GET", "/api/v1/nothing", "", 404, "", ""},
    {"GET", "/api/v2/cameras", "", 404, "", ""},
    {"DELETE", "/api/v1/cameras", "", 405, "", ""},
};

} // namespace

TEST_F(ApiTest, EndpointsAnswerAndRefuse) {
    // Kestrel's picture row expects 404 although heron captured into memory earlier, so pictures
    // are kept per camera. A memory capture by kestrel placed before that row would change it.
    for (const EndpointCase& each : kCases) {
        const ApiAnswer answer = client->call(each.method, each.target, each.body);
        const std::string what = std::string(each.method) + ' ' + each.target + ' ' + each.body;
        EXPECT_EQ(answer.status, each.status) << what << ": " << answer.body.toStdString();
        // The body is read as JSON, and its "field" must name the offending parameter exactly.
        if (*each.field != '\0') {
            EXPECT_EQ(answer.json().value(QStringLiteral("field")).toString(),
                      QLatin1String(each.field))
                << what;
        }
        EXPECT_TRUE(answer.body.contains(each.contains))
            << what << ": " << answer.body.toStdString();
        // Every refusal, whatever its status, must carry a non-empty "error" text in a JSON body.
        if (answer.status >= 400) {
            EXPECT_FALSE(answer.json().value(QStringLiteral("error")).toString().isEmpty()) << what;
        }
    }
}

// The files a capture reports are listed newest first and served byte for byte.
TEST_F(ApiTest, CapturedFilesListedAndServed) {
    // Two captures on different cameras; heron's is taken second, so it is the newest.
    const ApiAnswer first =
        client->call("POST", "/api/v1/cameras/kestrel/capture", R"({"to":"file"})");
    const ApiAnswer second =
        client->call("POST", "/api/v1/cameras/heron/capture", R"({"to":"file"})");
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(second.status, 200);
    const QJsonObject newest = second.json()[QStringLiteral("files")][0].toObject();
    const QString name = newest[QStringLiteral("name")].toString();
    const QJsonArray listed =
        client->call("GET", "/api/v1/files").json()[QStringLiteral("files")].toArray();
    // The listing holds just these two files, newest first: heron's file at index 0 and kestrel's
    // at index 1.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0][QStringLiteral("name")].toString(), name);
    EXPECT_EQ(listed[1][QStringLiteral("name")].toString(),
              first.json()[QStringLiteral("files")][0][QStringLiteral("name")].toString());
    const ApiAnswer file = client->call("GET", "/api/v1/files/" + name.toUtf8());
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.header("content-type"), "image/jpeg");
    // The served bytes must hash to the sha256 the capture reported, and their count must match
    // its size.
    EXPECT_EQ(QString::fromLatin1(
                  QCryptographicHash::hash(file.body, QCryptographicHash::Sha256).toHex()),
              newest[QStringLiteral("sha256")].toString());
    EXPECT_EQ(file.body.size(), newest[QStringLiteral("size")].toInteger());
}

// A picture taken into memory is served back as the camera delivered it.
TEST_F(ApiTest, PictureIntoMemoryServedBack) {
    // The picture's hash comes from the capture answer's picture object, not from a files entry as
    // it does for captures to file.
    const ApiAnswer taken =
        client->call("POST", "/api/v1/cameras/kestrel/capture", R"({"to":"memory"})");
    ASSERT_EQ(taken.status, 200);
    const ApiAnswer picture = client->call("GET", "/api/v1/cameras/kestrel/picture");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.header("content-type"), "image/jpeg");
    EXPECT_EQ(QString::fromLatin1(
                  QCryptographicHash::hash(picture.body, QCryptographicHash::Sha256).toHex()),
              taken.json()[QStringLiteral("picture")][QStringLiteral("sha256")].toString());
}

// With a session folder of its own, the files are the session's: a picture in a subfolder the
// template makes is listed and served, a file beside the folder is not.
TEST_F(ApiTest, FilesAreTheSessionFolders) {
    // The session folder "shoot" sits inside the work folder and outside.jpg sits beside it, so
    // the work folder holds a file that the session does not.
    const std::filesystem::path folder = std::filesystem::path(workDir.path()) / "shoot";
    std::filesystem::create_directory(folder);
    QFile outside(QString::fromStdString(workDir.path() + "/outside.jpg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("not the session's");
    outside.close();
    std::string error;
    // The template "day/{n:3}" puts each capture in a day subfolder of the session folder.
    control->fileNamer().setSession(
        {folder, naming::FileNameTemplate::parse("day/{n:3}", error), false});

    const ApiAnswer taken =
        client->call("POST", "/api/v1/cameras/kestrel/capture", R"({"to":"file"})");
    ASSERT_EQ(taken.status, 200) << taken.body.toStdString();
    const QJsonObject saved = taken.json()[QStringLiteral("files")][0].toObject();
    const QString name = saved[QStringLiteral("name")].toString();
    // Reported names are relative to the session folder and keep the template's subfolder.
    EXPECT_TRUE(name.startsWith(QLatin1String("day/"))) << name.toStdString();
    const QJsonArray listed =
        client->call("GET", "/api/v1/files").json()[QStringLiteral("files")].toArray();
    // Only the new capture is listed; outside.jpg in the work folder is not.
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0][QStringLiteral("name")].toString(), name);
    const ApiAnswer file = client->call("GET", "/api/v1/files/" + name.toUtf8());
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(QString::fromLatin1(
                  QCryptographicHash::hash(file.body, QCryptographicHash::Sha256).toHex()),
              saved[QStringLiteral("sha256")].toString());
    // A file beside the session folder is unknown (404). Names that climb out of the folder,
    // either directly or from inside day/ by two .. steps, are refused as malformed (400).
    EXPECT_EQ(client->call("GET", "/api/v1/files/outside.jpg").status, 404);
    EXPECT_EQ(client->call("GET", "/api/v1/files/..%2Foutside.jpg").status, 400);
    EXPECT_EQ(client->call("GET", "/api/v1/files/day%2F..%2F..%2Foutside.jpg").status, 400);
}
