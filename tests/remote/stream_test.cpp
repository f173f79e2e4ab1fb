// The live-view stream: multipart parts that hold the camera's frames byte for byte, in the
// order the command layer fetched them; a client that stops reading is dropped while the
// others go on; the close ends each stream with the closing boundary.
#include "api_fixture.h"

#include <QSignalSpy>
#include <sys/socket.h>

namespace {

// The parts of a multipart/x-mixed-replace body with the boundary "frame".
QList<QByteArray> partsOf(const QByteArray& stream) {
    // Parses the multipart live-view body and checks it against what the command layer fetched.
    // partsOf walks the accumulated bytes from one boundary to the next and reads each part's
    // Content-Length to cut the part out. It stops at the first incomplete part, so tests can call
    // it again on a growing buffer. The first test records frames through the liveViewFrameFetched
    // signal and matches the parts to them in sequence. The second stalls one client's socket and
    // waits for FrameStreams to drop it while another client keeps reading.
    QList<QByteArray> parts;
    qsizetype at = 0;
    for (;;) {
        const qsizetype head = stream.indexOf("--frame\r\n", at);
        // A part only counts once its header block is complete. Before that the loop returns the
        // parts found so far.
        const qsizetype headEnd = head < 0 ? -1 : stream.indexOf("\r\n\r\n", head);
        if (headEnd < 0)
            return parts;
        // Content-Length is searched from the part's own boundary. 16 is the length of
        // "Content-Length: ", so the value runs from there to the end of that header line.
        const qsizetype lengthAt = stream.indexOf("Content-Length: ", head);
        const qsizetype length =
            stream.mid(lengthAt + 16, stream.indexOf("\r\n", lengthAt) - lengthAt - 16)
                .toLongLong();
        // The body and its trailing CRLF must both be present. For a header ending at 100 and a
        // length of 5000, the buffer needs 100 + 4 + 5000 + 2 = 5106 bytes before the part is
        // taken.
        if (stream.size() < headEnd + 4 + length + 2)
            return parts;
        parts << stream.mid(headEnd + 4, length);
        // The next search starts just after the part's closing CRLF.
        at = headEnd + 4 + length + 2;
    }
}

} // namespace

TEST_F(ApiTest, StreamCarriesTheCamerasFrames) {
    QList<QByteArray> fetched;
    QObject::connect(control.get(), &control::CameraControl::liveViewFrameFetched, control.get(),
                     [&fetched](const QByteArray& frame) { fetched << frame; });
    ASSERT_EQ(client->call("POST", "/api/v1/cameras/kestrel/liveview", R"({"on":true})").status,
              200);
    auto viewer = newClient();
    viewer->send(requestBytes("GET", "/api/v1/cameras/kestrel/liveview.mjpg", {}, token()));
    QByteArray stream;
    // readAll is appended on each poll because parts can arrive split across reads.
    ASSERT_TRUE(waitUntil([&] {
        stream += viewer->socket().readAll();
        return partsOf(stream).size() >= 5;
    })) << "fewer than 5 frames arrived";
    EXPECT_TRUE(stream.startsWith("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; "
                                  "boundary=frame\r\n"));
    const QList<QByteArray> parts = partsOf(stream);
    // The viewer may join after frames were already fetched, so the first part is located in the
    // fetched list and every later part must follow it one for one.
    const qsizetype first = fetched.indexOf(parts.first());
    ASSERT_GE(first, 0) << "the first part is no frame the camera delivered";
    for (qsizetype i = 0; i < parts.size(); ++i) {
        ASSERT_LT(first + i, fetched.size());
        EXPECT_EQ(parts[i], fetched[first + i]) << "part " << i;
    }
    // A part starts with the JPEG start-of-image marker bytes.
    EXPECT_TRUE(parts.first().startsWith("\xff\xd8"));
    // Closing the server must end the open stream with the closing boundary and then drop the
    // connection.
    server->close();
    ASSERT_TRUE(waitUntil([&] {
        stream += viewer->socket().readAll();
        return viewer->socket().state() == QAbstractSocket::UnconnectedState;
    })) << "the stream was not closed";
    EXPECT_TRUE(stream.endsWith("--frame--\r\n"));
}

// At the camera's real pace (about 30 frames a second).
TEST_F(ApiTest, ClientThatStopsReadingIsDropped) {
    // Time factor 1 runs the simulated camera at real speed, so the stalled client's backlog
    // builds up over time.
    kestrel_sim::setTimeFactor(1);
    ASSERT_EQ(client->call("POST", "/api/v1/cameras/kestrel/liveview", R"({"on":true})").status,
              200);
    auto stalled = newClient();
    const int smallBuffer = 4096;
    ::setsockopt(static_cast<int>(stalled->socket().socketDescriptor()), SOL_SOCKET, SO_RCVBUF,
                 &smallBuffer, sizeof smallBuffer);
    stalled->socket().setReadBufferSize(1);
    auto reader = newClient();
    QSignalSpy dropped(&server->frameStreams(), &remote::FrameStreams::clientDropped);
    stalled->send(requestBytes("GET", "/api/v1/cameras/kestrel/liveview.mjpg", {}, token()));
    reader->send(requestBytes("GET", "/api/v1/cameras/kestrel/liveview.mjpg", {}, token()));
    QByteArray stream;
    // Up to 30 seconds are allowed. Meanwhile the reader is drained on every poll, so it never
    // stalls itself.
    ASSERT_TRUE(waitUntil(
        [&] {
            stream += reader->socket().readAll();
            return dropped.count() == 1;
        },
        30000))
        << "the stalled client was not dropped";
    // Only the reading client is left.
    EXPECT_EQ(server->frameStreams().clientCount(), 1);
    // Counting parts before and after the drop shows that the reader's stream goes on.
    const qsizetype framesBefore = partsOf(stream).size();
    ASSERT_TRUE(waitUntil([&] {
        stream += reader->socket().readAll();
        return partsOf(stream).size() >= framesBefore + 5;
    })) << "the reading client got no more frames after the drop";
}
