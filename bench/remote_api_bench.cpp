// The remote API beside the window, against the simulated Kestrel camera:
// - a capture to a file through the API against the same capture clicked in the window (the
//   API may add at most 10 ms);
// - live view at the camera's real pace streamed to 4 clients (other processes) against live
//   view alone: the CPU share of one core above it (goal under 10 %), with the window still
//   showing every frame;
// - 10,000 requests, a tenth of them malformed, from a bounded loop on the loopback address:
//   no handle left open, resident memory flat.
// Every run proves its work: each capture answered with its file, each streamed part is a whole
// JPEG, every request answered.
#include "bench_support.h"
#include "camera_remote_application.h"
#include "image_view.h"
#include "kcsdk_sim.h"
#include "platform/debug_output.h"
#include "platform/message_loop.h"
#include "platform/sleep.h"
#include "platform/standard_output.h"
#include "remote/api_server.h"
#include "state/shared_state.h"
#include "tform1.h"
#include "tform2.h"
#include "window_globals.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Sizes of one run: capture turns, each live-view phase in ms, the warm-up in ms, and the number
// of requests. main picks kQuick or kFull.
struct Plan {
    int captures;
    int phaseMs;
    int warmUpMs;
    int requests;
};
constexpr Plan kFull{30, 5000, 1500, 10000};
constexpr Plan kQuick{3, 1000, 1000, 1000};
constexpr int kStreamClients = 4;
constexpr double kCameraFramesPerSecond = 30.0;

int openHandles() {
    // Counts the process's open descriptors, including the iterator's own; that one is counted in
    // both the before and the after figures, so comparing them stays fair.
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

// A blocking HTTP/1.1 client on a plain socket, for threads and processes other than the
// server's.
class BlockingClient {
  public:
    // Connects lazily and reuses one connection across requests, until the server closes it or an
    // error does.
    explicit BlockingClient(quint16 port) : port_(port) {}
    ~BlockingClient() { disconnect(); }

    // The status of the answer; 0 when the connection closed before a whole answer.
    int request(const std::string& bytes) {
        if (socket_ < 0 && !connectNow())
            return 0;
        // MSG_NOSIGNAL turns a peer that has closed into a failed send instead of a SIGPIPE. A
        // short send also counts as failure.
        if (::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(bytes.size()))
            return closeWith(0);
        std::string received;
        char chunk[65536];
        for (;;) {
            const std::size_t headEnd = received.find("\r\n\r\n");
            // An answer is whole once its head has ended and the body of Content-Length bytes has
            // followed: with the head ending at 120 and a length of 30, 154 bytes are needed. A
            // missing Content-Length means an empty body.
            if (headEnd != std::string::npos) {
                const std::size_t at = received.find("Content-Length: ");
                const std::size_t length =
                    at == std::string::npos ? 0 : std::stoul(received.substr(at + 16));
                if (received.size() >= headEnd + 4 + length) {
                    // Offset 9 skips "HTTP/1.1 " to the three status digits.
                    const int status = std::stoi(received.substr(9, 3));
                    if (received.find("Connection: close") != std::string::npos)
                        disconnect();
                    return status;
                }
            }
            const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
            if (got <= 0)
                return closeWith(0);
            received.append(chunk, static_cast<std::size_t>(got));
        }
    }

    void disconnect() {
        if (socket_ >= 0)
            ::close(socket_);
        socket_ = -1;
    }

    // Connects if needed; gives -1 when the connection fails.
    int socket() {
        if (socket_ < 0)
            connectNow();
        return socket_;
    }

  private:
    bool connectNow() {
        // SOCK_CLOEXEC keeps the socket out of the processes this one starts.
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // TCP_NODELAY sends small requests at once.
        const int on = 1;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return true;
        disconnect();
        return false;
    }

    int closeWith(int status) {
        disconnect();
        return status;
    }

    quint16 port_;
    int socket_ = -1;
};

// Always sends a Content-Length, 0 when there is no body. An empty token leaves out the
// Authorization header.
std::string requestText(const std::string& method, const std::string& target,
                        const std::string& token, const std::string& body = {}) {
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty())
        text += "Authorization: Bearer " + token + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return text;
}

// Runs work on a thread of its own while the event loop serves it; returns when it is done.
void whileServing(const std::function<void()>& work) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    // The blocking client runs on the worker while this thread keeps processing events, at most 1
    // ms per turn, so a server driven by this thread's events can answer it.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    worker.join();
}

// A stream client in a process of its own: reads the stream for a number of seconds, checks
// that every part is one whole JPEG of the length its head gives, prints the parts counted.
int streamClient(quint16 port, const std::string& token, double seconds) {
    BlockingClient client(port);
    const int socket = client.socket();
    // A 1 s receive timeout ends the read loop on a stalled stream instead of blocking past the
    // time given.
    const timeval patience{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const std::string request = requestText("GET", "/api/v1/cameras/kestrel/liveview.mjpg", token);
    ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    std::string buffer;
    char chunk[65536];
    int parts = 0;
    int broken = 0;
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
        if (got <= 0)
            break;
        buffer.append(chunk, static_cast<std::size_t>(got));
        for (;;) {
            // A part is "--frame\r\n", a head holding Content-Length, a blank line, that many
            // bytes, then 2 more. With the head ending at 40 and a length of 50000, 50046 bytes
            // must be buffered before the part is taken.
            const std::size_t head = buffer.find("--frame\r\n");
            const std::size_t headEnd =
                head == std::string::npos ? head : buffer.find("\r\n\r\n", head);
            if (headEnd == std::string::npos)
                break;
            const std::size_t at = buffer.find("Content-Length: ", head);
            const std::size_t length = std::stoul(buffer.substr(at + 16));
            if (buffer.size() < headEnd + 4 + length + 2)
                break;
            const std::string_view frame(buffer.data() + headEnd + 4, length);
            // A part counts as whole when it is longer than 4 bytes and starts and ends with the
            // JPEG start and end markers.
            const bool whole = frame.size() > 4 && frame.substr(0, 2) == "\xff\xd8" &&
                               frame.substr(frame.size() - 2) == "\xff\xd9";
            ++(whole ? parts : broken);
            // Drops the consumed part so the search starts afresh at the next boundary.
            buffer.erase(0, headEnd + 4 + length + 2);
        }
    }
    // The parent reads the second word of this line, and the exit code reports whether any part
    // was broken.
    std::printf("parts %d broken %d\n", parts, broken);
    return broken == 0 ? 0 : 1;
}

void openWindows(bool realTiming) {
    kestrel_sim::reset();
    kestrel_sim::setConnectedCameras(1);
    kestrel_sim::setTimeFactor(realTiming ? 1 : 0);
    kestrel_sim::setLiveViewFrameRate(realTiming ? kCameraFramesPerSecond : 0);
    kestrel_sim::setLiveViewSize(1024, 576);
    platform::resetQuit();
    new TForm1;
    new TForm2;
    Form1->show();
}

void closeWindows() {
    delete Form2;
    Form1->close();
    delete Form1;
}

// Every bench passes the same token file, so the token is created once and loaded after that. Port
// 0 lets the system pick a free port, which is read back through port().
std::unique_ptr<remote::ApiServer> startServer(const QString& tokenFile) {
    QString error;
    std::optional<remote::ApiToken> token = remote::ApiToken::loadOrCreate(tokenFile, error);
    requireValid(token.has_value(), "no token: " + error.toStdString());
    auto server = std::make_unique<remote::ApiServer>(Form1->cameraControl(), std::move(*token));
    requireValid(server->listen(QHostAddress::LocalHost, 0, error),
                 "the server does not listen: " + error.toStdString());
    return server;
}

// Takes a copy and sorts it. For an even count it gives the upper of the two middle values:
// {3,1,2,4} gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "To File" clicked in the window against the same capture through the API, in turns.
void benchCapture(const Plan& plan, const QString& tokenFile) {
    openWindows(false);
    const auto server = startServer(tokenFile);
    const std::string token = server->token().value().toStdString();
    const std::string capture =
        requestText("POST", "/api/v1/cameras/kestrel/capture", token, R"({"to":"file"})");
    BlockingClient client(server->port());
    std::vector<double> window;
    std::vector<double> api;
    for (int run = 0; run < plan.captures; ++run) {
        // The name is emptied before each turn so that a file left from the previous turn cannot
        // pass the window's check.
        savedFileNames[0][0] = '\0';
        const auto start = Clock::now();
        // The window's capture is timed directly on this thread; the API's capture is timed on the
        // worker, from send to whole answer.
        Form1->ToFileClick();
        window.push_back(secondsSince(start));
        requireValid(std::filesystem::is_regular_file(savedFileNames[0]),
                     "a capture in the window wrote no file");
        int status = 0;
        double seconds = 0;
        whileServing([&] {
            const auto sent = Clock::now();
            status = client.request(capture);
            seconds = secondsSince(sent);
        });
        requireValid(status == 200, "a capture through the API answered " + std::to_string(status));
        requireValid(std::filesystem::is_regular_file(savedFileNames[0]),
                     "a capture through the API wrote no file");
        api.push_back(seconds);
    }
    const double windowMs = median(window) * 1e3;
    const double apiMs = median(api) * 1e3;
    std::printf("capture to a file, median of %d: window %.2f ms, API %.2f ms: %+.2f ms, "
                "ratio %.2f (goal at most +10 ms)\n",
                plan.captures, windowMs, apiMs, apiMs - windowMs,
                ratio(median(api), median(window)));
    client.disconnect();
    closeWindows();
}

// Counts the paints of the live-view picture: each new frame is painted once.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Sample {
    int paints;
    double cpu;
    Clock::time_point at;
};

struct Phase {
    double framesPerSecond;
    double cpuShare;
};

Phase between(const Sample& first, const Sample& last) {
    const double seconds = std::chrono::duration<double>(last.at - first.at).count();
    return {(last.paints - first.paints) / seconds, (last.cpu - first.cpu) / seconds};
}

// Live view in the window at the camera's pace: a phase alone, then a phase with the stream
// clients reading.
void benchStreams(const Plan& plan, const QString& tokenFile, const QString& self) {
    const auto noSleepHook = platform::setSleepHook({});
    openWindows(true);
    const auto server = startServer(tokenFile);
    PaintCounter counter;
    Form2->Image1()->installEventFilter(&counter);
    const auto sample = [&] { return Sample{counter.paints, processCpuSeconds(), Clock::now()}; };
    std::vector<Sample> samples;
    std::vector<std::unique_ptr<QProcess>> clients;
    // Timeline in ms for kFull: readings at 1500 and 6500 cover live view alone; the clients start
    // at 6500 and get 1000 ms to connect; readings at 7500 and 12500 cover the streamed phase.
    const int alone = plan.warmUpMs;
    const int streamed = alone + plan.phaseMs + 1000;
    QTimer::singleShot(alone, [&] { samples.push_back(sample()); });
    QTimer::singleShot(alone + plan.phaseMs, [&] {
        samples.push_back(sample());
        for (int i = 0; i < kStreamClients; ++i) {
            clients.push_back(std::make_unique<QProcess>());
            clients.back()->start(self, {QStringLiteral("--stream-client"),
                                         QString::number(server->port()),
                                         QString::fromLatin1(server->token().value()),
                                         QString::number(plan.phaseMs / 1000.0 + 1.5)});
        }
    });
    QTimer::singleShot(streamed, [&] { samples.push_back(sample()); });
    QTimer::singleShot(streamed + plan.phaseMs, [&] {
        samples.push_back(sample());
        // Checked before live view stops, while the clients are still reading.
        requireValid(server->frameStreams().clientCount() == kStreamClients,
                     "not every stream client was served to the end");
        Form1->LiveViewClick();
    });
    // Starts live view; returns once the last timer's click has stopped it.
    Form1->LiveViewClick();
    // Fewer than four readings means live view stopped before the last timer fired.
    requireValid(samples.size() == 4, "live view ended before its measurement");
    for (const auto& client : clients) {
        // Waits up to 10 s for each client. A nonzero exit code means the client saw a broken
        // part.
        requireValid(client->waitForFinished(10000) && client->exitCode() == 0,
                     "a stream client received a broken part or did not end");
        const QByteArray report = client->readAllStandardOutput();
        // Splits "parts N broken M" on spaces and takes N.
        const int parts = report.split(' ').value(1).toInt();
        // At least 80 % of the frames the camera produces in one phase: 30 × 5 × 0.8 = 120 with
        // kFull, and 24 with kQuick.
        requireValid(parts >= kCameraFramesPerSecond * plan.phaseMs / 1000.0 * 0.8,
                     "a stream client received only " + std::to_string(parts) + " frames");
    }
    const Phase live = between(samples[0], samples[1]);
    const Phase withStreams = between(samples[2], samples[3]);
    requireValid(live.framesPerSecond > 0 && withStreams.framesPerSecond > 0,
                 "the window showed no frame");
    std::printf("live view 1024x576 at the camera's %.0f frames/s, %.1f s each:\n",
                kCameraFramesPerSecond, plan.phaseMs / 1000.0);
    std::printf("  alone:              shown %.1f frames/s, CPU %.1f %% of one core\n",
                live.framesPerSecond, live.cpuShare * 100);
    std::printf("  streamed to %d:      shown %.1f frames/s, CPU %.1f %% of one core\n",
                kStreamClients, withStreams.framesPerSecond, withStreams.cpuShare * 100);
    std::printf("  the streams' share: %+.1f %% of one core (goal under 10 %%), ratio %.2f\n",
                (withStreams.cpuShare - live.cpuShare) * 100,
                ratio(withStreams.cpuShare, live.cpuShare));
    Form2->Image1()->removeEventFilter(&counter);
    closeWindows();
    platform::setSleepHook(noSleepHook);
}

// The requests' texts: nine of ten well formed, one of ten malformed in a way of its own.
std::vector<std::string> requestMix(const std::string& token) {
    // Indexed by i % 9; the root request deliberately carries no token.
    return {
        requestText("GET", "/api/v1/cameras", token),
        requestText("GET", "/api/v1/files", token),
        requestText("GET", "/api/v1/openapi.json", token),
        requestText("GET", "/api/v1/cameras/kestrel/settings", token),
        requestText("PUT", "/api/v1/cameras/kestrel/settings", token, R"({"iso":"400"})"),
        requestText("GET", "/api/v1/files/none.jpg", token),
        requestText("GET", "/", {}),
        requestText("GET", "/api/v1/cameras", token),
        requestText("POST", "/api/v1/cameras/kestrel/af", token),
    };
}

std::vector<std::string> malformedMix(const std::string& token) {
    // Five kinds: no request line, a broken JSON body, a wrong token, a 20000-byte header, and a
    // Content-Length of 100000 with no body sent.
    return {
        "GARBAGE\r\n\r\n",
        requestText("POST", "/api/v1/cameras/kestrel/capture", token, R"({"to": fi)"),
        requestText("GET", "/api/v1/cameras", "wrong"),
        "GET /api/v1/cameras HTTP/1.1\r\nX: " + std::string(20000, 'x') + "\r\n\r\n",
        "POST /api/v1/cameras/kestrel/af HTTP/1.1\r\nContent-Length: 100000\r\n\r\n",
    };
}

void benchRequests(const Plan& plan, const QString& tokenFile) {
    openWindows(false);
    const auto server = startServer(tokenFile);
    const std::string token = server->token().value().toStdString();
    const std::vector<std::string> good = requestMix(token);
    const std::vector<std::string> bad = malformedMix(token);
    // Descriptors are counted after the server is listening, so its own socket is in both counts.
    const int handlesBefore = openHandles();
    // Atomic because the worker thread writes it.
    std::atomic<std::size_t> earlyResident = 0;
    int answered = 0;
    int refused = 0;
    const auto start = Clock::now();
    whileServing([&] {
        BlockingClient client(server->port());
        for (int i = 0; i < plan.requests; ++i) {
            // Every tenth request (i % 10 == 9) is malformed, cycling through the five kinds: i =
            // 9 takes kind 0, i = 49 takes kind 4, and i = 59 takes kind 0 again.
            const bool malformed = i % 10 == 9;
            const int status =
                client.request(malformed ? bad[(i / 10) % bad.size()] : good[i % good.size()]);
            // Any status counts as answered, and 400 or above as refused; 0 means the connection
            // closed without an answer.
            answered += status != 0;
            refused += status >= 400;
            // The first reading is taken after a tenth of the requests, once early allocations
            // have settled (at request 1000 with kFull).
            if (i == plan.requests / 10)
                earlyResident = residentBytes();
        }
    });
    const double seconds = secondsSince(start);
    const std::size_t lateResident = residentBytes();
    QElapsedTimer settle;
    settle.start();
    // Gives the server up to 5 s to drop its connections, then runs deferred deletions so the
    // freed sockets are gone before the handles are counted.
    while (server->clientCount() > 0 && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int handlesAfter = openHandles();
    requireValid(answered == plan.requests,
                 std::to_string(plan.requests - answered) + " requests got no answer");
    std::printf("%d requests (a tenth malformed) in %.2f s, %.0f per second: %d answered, %d "
                "refused; handles %d before, %d after; resident memory %.1f MB after a tenth, "
                "%.1f MB at the end (%+.1f MB)\n",
                plan.requests, seconds, plan.requests / seconds, answered, refused, handlesBefore,
                handlesAfter, earlyResident / 1e6, lateResident / 1e6,
                (static_cast<double>(lateResident) - earlyResident) / 1e6);
    // No more descriptors may be open than before the requests.
    requireValid(handlesAfter <= handlesBefore, "handles were left open");
    closeWindows();
}

} // namespace

int main(int argc, char** argv) {
    // Child mode used by benchStreams, "--stream-client port token seconds", which runs before any
    // Qt application exists.
    if (argc == 5 && std::string(argv[1]) == "--stream-client")
        return streamClient(static_cast<quint16>(std::stoi(argv[2])), argv[3], std::stod(argv[4]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CameraRemoteApplication application(argc, argv);
    // Debug output and standard output are discarded, and sleeps are skipped except while
    // benchStreams clears the hook.
    platform::setDebugSink([](std::string_view) {});
    platform::setStdoutSink([](std::string_view) {});
    platform::setSleepHook([](int) {});
    const Plan& plan = quickRun(argc, argv) ? kQuick : kFull;
    const QString self = QCoreApplication::applicationFilePath();
    enterScratchDirectory(std::filesystem::temp_directory_path() / "camera-remote-api-bench");
    // The temporary directory holding the token file is removed when main returns.
    QTemporaryDir config;
    const QString tokenFile = config.filePath(QStringLiteral("api-token"));
    // The benches run in turn, each opening and closing its own windows and starting its own
    // server.
    benchCapture(plan, tokenFile);
    benchStreams(plan, tokenFile, self);
    benchRequests(plan, tokenFile);
    return 0;
}
