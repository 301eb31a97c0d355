/*
 * Runs the HTTP client against servers on the loopback interface and checks what its callbacks
 * deliver, and when. Requests are carried out on worker threads, and their completions and
 * progress go into a main thread queue, so a test sees nothing until it drains that queue as the
 * frame loop would. Most tests start a request, drain until a Completion has been called, drain a
 * little longer to catch a repeat, and then inspect the result. The same steps cover downloads,
 * cancelling, shutdown, timeouts and, with a second fixture, TLS certificates.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/net/http_client.h"
#include "tests/engine/net/loopback_server.h"
#include "tests/engine/net/self_signed_cert.h"
#include "tests/engine/platform/temp_dir.h"

using engine::DownloadProgress;
using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpResult;

namespace {

// A port nothing listens on: bound once to learn a free number, then released.
int closedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the kernel picks a free one when the socket is bound.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    // bind does not tell which port was picked; this reads it back, in network byte order, hence
    // ntohs below.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Binary mode keeps the bytes as they are, so the result can be compared with what the server
// sent.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fileBody(size_t size) {
    std::string body(size, '\0');
    // 131 and 251 share no factor, so the values run through 251 different bytes (0, 131, 11, 142,
    // ...) before repeating. A chunk lost or written at the wrong offset then shows as a mismatch,
    // unless the shift is a multiple of 251.
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 131) % 251);
    return body;
}

// Records what a callback received and on which thread.
struct Completion {
    // Counts the calls instead of setting a flag, so a callback delivered twice is noticed. The
    // fields need no lock, because callbacks run on the thread that drains the queue.
    int calls = 0;
    HttpResult result;
    std::thread::id thread;

    HttpClient::Callback callback() {
        // Holds a pointer to this Completion, which therefore must neither move nor die before the
        // call has been delivered.
        return [this](const HttpResult& r) {
            ++calls;
            result = r;
            thread = std::this_thread::get_id();
        };
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        auto& routes = server.routes();
        // Answers with three parts on separate lines: the content type, the decoded data field and
        // the raw body, so one comparison covers both the encoding and its reversal.
        routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "\n" + request.get_param_value("data") +
                                     "\n" + request.body,
                                 "text/plain");
        });
        // Big forms (a whole game document) need a content reader on an httplib server.
        routes.Post("/echo-large",
                    [](const httplib::Request&, httplib::Response& response, const httplib::ContentReader& read) {
                        std::string body;
                        // The reader hands over the body piece by piece; returning true asks it to
                        // go on.
                        read([&](const char* data, size_t length) {
                            body.append(data, length);
                            return true;
                        });
                        response.set_content(body, "text/plain");
                    });
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("merhaba", "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such song", "text/plain");
        });
        routes.Get("/song.mp3", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(songBody, "audio/mpeg");
        });
        routes.Get("/slow.mp3", [this](const httplib::Request&, httplib::Response& response) {
            // Announces 16 MiB but sends 1 KiB about every 5 ms. That is 16384 chunks, over 80
            // seconds, so a download of it is still running whenever a test cancels.
            response.set_content_provider(
                size_t{1} << 24, "audio/mpeg", [this](size_t, size_t, httplib::DataSink& sink) {
                    // Returning false breaks off the response, so a handler does not keep the
                    // server busy after the test.
                    if (released) return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    const std::string chunk(1024, 's');
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        routes.Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            // Stays silent for about 10 seconds (1000 waits of 10 ms) unless the test ends sooner,
            // far beyond the one second read timeout used against it.
            for (int i = 0; i < 1000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.set_content("late", "text/plain");
        });
        // Started after the routes are in place, since the server's threads read them from then
        // on.
        server.start();
    }

    void TearDown() override {
        // The order counts: the flag lets the slow handlers return, then the client goes with its
        // workers, and the server is stopped last. Without the flag, stopping could wait on a
        // handler that is still sending or sleeping.
        released = true;
        client.reset();
        server.stop();
        engine::Log::setQuiet(false);
    }

    // Each call replaces the client and destroys the one before it, cancelling what that one still
    // had to do. Use the returned reference or the client member to send more requests through the
    // same one.
    HttpClient& http(HttpOptions options = {}) {
        client = std::make_unique<HttpClient>(options, queue);
        return *client;
    }

    // Drains like the frame loop until `done` holds; bounded so a fault fails instead of hanging.
    template <typename Condition>
    bool drainUntil(Condition done) {
        // At 1 ms or more a turn, this gives up after no less than 10 seconds. The condition is
        // tested right after a drain, so it sees what that drain delivered.
        for (int frame = 0; frame < 10000; ++frame) {
            queue.drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // A few more frames, to catch a second call of a callback.
    void drainSomeMore() {
        for (int frame = 0; frame < 20; ++frame) {
            queue.drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        return files;
    }

    // Members are destroyed in reverse order, so the client goes before the queue it posts to, and
    // the server before the body and flag its handlers read.
    const std::string songBody = fileBody(300000);
    // Atomic because the test thread sets it while handlers on server threads poll it.
    std::atomic<bool> released{false};
    engine::MainThreadQueue queue;
    vorn_test::LoopbackServer server;
    std::unique_ptr<HttpClient> client;
    vorn_test::TempDir dir;
};

TEST_F(HttpClientTest, ClosedPortCompletesWithAnErrorOnALaterFrame) {
    Completion done;
    http().get("http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/login.php", done.callback());
    EXPECT_EQ(done.calls, 0) << "never inside the call that started it";
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    drainSomeMore();
    EXPECT_EQ(done.calls, 1);
    // The callback runs on the draining thread, not on the worker that made the attempt.
    EXPECT_EQ(done.thread, std::this_thread::get_id());
    EXPECT_FALSE(done.result.ok());
    EXPECT_FALSE(done.result.cancelled);
    // No response ever came, so there is no HTTP status to report.
    EXPECT_EQ(done.result.status, 0);
    EXPECT_NE(done.result.error.find("could not connect"), std::string::npos) << done.result.error;
}

TEST_F(HttpClientTest, CompletionWaitsForTheMainThreadToDrain) {
    Completion done;
    http().get(server.url("/hello"), done.callback());
    // The worker finishes on its own, but nothing reaches the game until the frame drains.
    for (int i = 0; i < 2000 && queue.empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Tells a completion that arrived from a wait that merely ran out of its 2000 tries.
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(done.calls, 0);
    queue.drain();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.thread, std::this_thread::get_id());
    EXPECT_TRUE(done.result.ok());
    EXPECT_EQ(done.result.status, 200);
    EXPECT_EQ(done.result.body, "merhaba");
}

TEST_F(HttpClientTest, FormPostSendsUrlEncodedFieldsInOrder) {
    Completion done;
    const std::string envelope = "q8+/Zm9v=";  // Base64 has the characters forms must escape
    http().postForm(server.url("/echo"), {{"data", envelope}, {"note", "ç ş"}}, done.callback());
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    ASSERT_TRUE(done.result.ok()) << done.result.error;
    // In the raw body + becomes %2B, / becomes %2F and = becomes %3D. The space is sent as %20,
    // and letters outside ASCII as their UTF-8 bytes, so ç is %C3%A7. The envelope on the second
    // line is the server's decoded copy.
    EXPECT_EQ(done.result.body,
              "application/x-www-form-urlencoded\n" + envelope + "\ndata=q8%2B%2FZm9v%3D&note=%C3%A7%20%C5%9F");
}

TEST_F(HttpClientTest, ALargeFormPostArrivesWhole) {
    Completion done;
    const std::string envelope = std::string(200000, 'A') + "+/=";
    http().postForm(server.url("/echo-large"), {{"data", envelope}}, done.callback());
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    ASSERT_TRUE(done.result.ok()) << done.result.error;
    // This route returns the body undecoded, so the last three characters are expected in escaped
    // form. They sit at the very end, where a cut-off body would lose them.
    EXPECT_EQ(done.result.body, "data=" + std::string(200000, 'A') + "%2B%2F%3D");
}

TEST_F(HttpClientTest, AnErrorStatusIsAFailureThatKeepsTheBody) {
    Completion done;
    http().get(server.url("/missing"), done.callback());
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    // Having a status and a body is not enough for ok(): the 404 counts as failure, but what the
    // server said stays readable.
    EXPECT_FALSE(done.result.ok());
    EXPECT_EQ(done.result.status, 404);
    EXPECT_EQ(done.result.body, "no such song");
    EXPECT_NE(done.result.error.find("404"), std::string::npos);
}

TEST_F(HttpClientTest, NonHttpAddressFailsLater) {
    Completion done;
    http().get("file:///etc/passwd", done.callback());
    // Even an address refused for its scheme is not reported from inside the call, so callers deal
    // with a single order of events.
    EXPECT_EQ(done.calls, 0);
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    EXPECT_FALSE(done.result.ok());
}

TEST_F(HttpClientTest, DownloadWritesTheFileAndReportsProgress) {
    Completion done;
    std::vector<DownloadProgress> progress;
    // Nothing here creates the songs folder; the download has to.
    const auto target = dir / "songs" / "marsh.mp3";
    http().download(server.url("/song.mp3"), target, [&](const DownloadProgress& p) { progress.push_back(p); },
                    done.callback());
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    drainSomeMore();
    ASSERT_EQ(done.calls, 1);
    ASSERT_TRUE(done.result.ok()) << done.result.error;
    EXPECT_EQ(done.result.status, 200);
    // The content goes to the file alone and is not held in the result as well.
    EXPECT_TRUE(done.result.body.empty());
    EXPECT_EQ(readFile(target), songBody);
    // The target must be the only entry, so a working file under another name would be caught.
    EXPECT_EQ(filesIn(target.parent_path()), std::vector<std::filesystem::path>{target});

    ASSERT_FALSE(progress.empty());
    // Received bytes may repeat from one report to the next but never go down.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].received, progress[i - 1].received);
    EXPECT_EQ(progress.back().received, songBody.size());
    EXPECT_EQ(progress.back().total, songBody.size());
    EXPECT_FLOAT_EQ(progress.back().fraction(), 1.0f);
}

TEST_F(HttpClientTest, FailedDownloadLeavesNoFileAndKeepsAnOlderOne) {
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/a.mp3";
    // Covers two kinds of failure: a server that answers 404, and a connection that is never made.
    for (const std::string& url : {server.url("/missing"), unreachable}) {
        vorn_test::TempDir folder;
        const auto fresh = folder / "fresh.mp3";
        const auto older = folder / "older.mp3";
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the download starts.
        std::ofstream(older) << "previous song";
        Completion first, second;
        http().download(url, fresh, nullptr, first.callback());
        // Goes through client, not http(), because a second http() call would destroy the client
        // that is running the first download.
        client->download(url, older, nullptr, second.callback());
        ASSERT_TRUE(drainUntil([&] { return first.calls > 0 && second.calls > 0; }));
        EXPECT_FALSE(first.result.ok());
        EXPECT_FALSE(second.result.ok());
        EXPECT_FALSE(std::filesystem::exists(fresh)) << url;
        EXPECT_EQ(readFile(older), "previous song");
        // The one file left is older.mp3.
        EXPECT_EQ(filesIn(folder.path()).size(), 1u) << "no partial file is left, " << url;
    }
}

TEST_F(HttpClientTest, CancellingADownloadInFlightReportsCancelledOnce) {
    Completion done;
    int progressCalls = 0;
    const auto target = dir / "slow.mp3";
    auto& httpClient = http();
    const auto id = httpClient.download(server.url("/slow.mp3"), target, [&](const DownloadProgress&) { ++progressCalls; },
                                        done.callback());
    // Waiting for progress proves that the transfer has begun, so the cancel meets a running
    // download and not a queued one.
    ASSERT_TRUE(drainUntil([&] { return progressCalls > 0; }));
    EXPECT_TRUE(httpClient.cancel(id));
    // Read before the next drain: progress already waiting in the queue must be dropped as well,
    // not only what would come later.
    const int progressAtCancel = progressCalls;
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    drainSomeMore();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.result.cancelled);
    EXPECT_FALSE(done.result.ok());
    EXPECT_EQ(progressCalls, progressAtCancel) << "no progress after a cancel";
    EXPECT_TRUE(filesIn(dir.path()).empty());
    // Once the completion has been delivered the id is no longer known, and cancel says so.
    EXPECT_FALSE(httpClient.cancel(id)) << "already delivered";
}

TEST_F(HttpClientTest, CancellingAQueuedRequestSkipsIt) {
    HttpOptions options;
    // With one worker, the endless-looking download occupies it and the second request has to wait
    // in line.
    options.workerThreads = 1;
    auto& httpClient = http(options);
    Completion busy, queued;
    const auto busyId = httpClient.download(server.url("/slow.mp3"), dir / "busy.mp3", nullptr, busy.callback());
    const auto queuedId = httpClient.get(server.url("/hello"), queued.callback());
    EXPECT_TRUE(httpClient.cancel(queuedId));
    // Still true, because the cancelled completion has not been drained yet; an id that was never
    // issued gives false.
    EXPECT_TRUE(httpClient.cancel(queuedId)) << "cancelling twice is harmless";
    EXPECT_FALSE(httpClient.cancel(987654));
    ASSERT_TRUE(drainUntil([&] { return queued.calls > 0; }));
    // Arrives while the only worker is still downloading, so a queued request is cancelled without
    // waiting for its turn.
    EXPECT_TRUE(queued.result.cancelled);
    EXPECT_EQ(busy.calls, 0) << "the running download is untouched";
    httpClient.cancel(busyId);
    ASSERT_TRUE(drainUntil([&] { return busy.calls > 0; }));
    drainSomeMore();
    EXPECT_EQ(queued.calls, 1);
    EXPECT_EQ(busy.calls, 1);
}

TEST_F(HttpClientTest, ShutdownCancelsEverythingPendingAndJoins) {
    HttpOptions options;
    options.workerThreads = 1;
    auto& httpClient = http(options);
    Completion running, waiting, late;
    int progressCalls = 0;
    httpClient.download(server.url("/slow.mp3"), dir / "a.mp3", [&](const DownloadProgress&) { ++progressCalls; },
                        running.callback());
    httpClient.get(server.url("/hello"), waiting.callback());
    // Progress shows that the download holds the single worker, so the other request is still
    // queued when shutdown begins.
    ASSERT_TRUE(drainUntil([&] { return progressCalls > 0; }));

    httpClient.shutdown();
    // A request made after shutdown is not dropped silently: its callback comes through the queue
    // with a failure, and not from inside get.
    httpClient.get(server.url("/hello"), late.callback());
    EXPECT_EQ(late.calls, 0);
    // shutdown itself delivers nothing to the test; all three completions are picked up by
    // draining afterwards.
    ASSERT_TRUE(drainUntil([&] { return running.calls && waiting.calls && late.calls; }));
    drainSomeMore();
    EXPECT_EQ(running.calls, 1);
    EXPECT_EQ(waiting.calls, 1);
    EXPECT_EQ(late.calls, 1);
    EXPECT_TRUE(running.result.cancelled);
    EXPECT_TRUE(waiting.result.cancelled);
    EXPECT_FALSE(late.result.ok());
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST_F(HttpClientTest, DestroyingTheClientStillDeliversOnce) {
    Completion done;
    http().download(server.url("/slow.mp3"), dir / "a.mp3", nullptr, done.callback());
    // The worker may or may not have begun by now; both cases must end as cancelled. The queue
    // outlives the client, so the completion can still be drained from it.
    client.reset();
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    drainSomeMore();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.result.cancelled);
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST_F(HttpClientTest, ASilentServerRunsIntoTheReadTimeout) {
    HttpOptions options;
    // Shorter than the roughly 10 seconds for which /hang stays silent, so the timeout comes
    // first.
    options.readTimeoutSeconds = 1;
    Completion done;
    http(options).get(server.url("/hang"), done.callback());
    ASSERT_TRUE(drainUntil([&] { return done.calls > 0; }));
    EXPECT_FALSE(done.result.ok());
    EXPECT_NE(done.result.error.find("timed out"), std::string::npos) << done.result.error;
}

TEST_F(HttpClientTest, ManyRequestsEachCompleteOnce) {
    // Sized once and never grown, since each callback points at its element and a reallocation
    // would leave it dangling.
    std::vector<Completion> done(40);
    auto& httpClient = http();
    for (size_t i = 0; i < done.size(); ++i) {
        // Odd indices fetch and even ones post, 20 of each, so both kinds are in flight together.
        if (i % 2) httpClient.get(server.url("/hello"), done[i].callback());
        else httpClient.postForm(server.url("/echo"), {{"data", std::to_string(i)}}, done[i].callback());
    }
    ASSERT_TRUE(drainUntil([&] {
        for (auto& d : done)
            if (d.calls == 0) return false;
        return true;
    }));
    // A duplicate could still be queued when the last first call arrives; these extra drains let
    // it show.
    drainSomeMore();
    for (size_t i = 0; i < done.size(); ++i) {
        EXPECT_EQ(done[i].calls, 1);
        EXPECT_TRUE(done[i].result.ok()) << done[i].result.error;
    }
}

// Serves one route over TLS with a self-signed certificate, so that the outcome of a fetch depends
// only on the certificate options the test passes in.
class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        server = std::make_unique<vorn_test::LoopbackServer>(std::make_unique<httplib::SSLServer>(cert.cert, cert.key));
        server->routes().Get("/checkServer.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
        server->start();
    }
    void TearDown() override {
        server->stop();
        engine::Log::setQuiet(false);
    }

    // Makes one request with its own client and queue. Both the queue and the Completion are
    // declared outside the inner block, so they outlive the client that refers to them. The count
    // is checked after the client is gone: 0 means the loop ran out, more than 1 a repeated
    // delivery.
    HttpResult fetch(const HttpOptions& options) {
        engine::MainThreadQueue queue;
        Completion done;
        {
            HttpClient client(options, queue);
            client.get(server->url("/checkServer.php", "https"), done.callback());
            for (int frame = 0; frame < 10000 && done.calls == 0; ++frame) {
                queue.drain();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        EXPECT_EQ(done.calls, 1);
        return done.result;
    }

    // Declared before the server, which is built from its certificate and key, so it is destroyed
    // after it.
    vorn_test::SelfSignedCert cert;
    std::unique_ptr<vorn_test::LoopbackServer> server;
    vorn_test::TempDir dir;
};

TEST_F(HttpsTest, AnUntrustedCertificateIsRefusedByDefault) {
    const HttpResult result = fetch(HttpOptions{});
    EXPECT_FALSE(result.ok());
    // The handshake fails before any HTTP exchange, so the status stays 0, as with a closed port.
    EXPECT_EQ(result.status, 0);
}

TEST_F(HttpsTest, ATrustedCertificateFileIsAccepted) {
    HttpOptions options;
    options.caCertFile = (dir / "local-ca.pem").string();
    // The file has to exist before fetch builds its client. The self-signed certificate serves as
    // its own authority here, so verification stays on and succeeds.
    cert.writePem(options.caCertFile);
    const HttpResult result = fetch(options);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.body, "ok");
}

TEST_F(HttpsTest, ASelfSignedLocalCertificateMayBeAllowed) {
    HttpOptions options;
    // No certificate file is given this time; the flag alone must let the loopback server through.
    options.allowSelfSignedLocalCert = true;
    const HttpResult result = fetch(options);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.body, "ok");
}

}  // namespace
