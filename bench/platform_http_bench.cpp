// Round trip of a loopback request through the worker pool and the main-thread queue.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "engine/core/main_thread_queue.h"
#include "engine/net/http_client.h"

namespace {

// Measures a form post to an echo server running on its own thread, timed from postForm until the
// callback has set done. The benchmark thread drains the queue in a spin until then, so each
// iteration has one request in flight.
void BM_HttpLoopbackRoundTrip(benchmark::State& state) {
    httplib::Server server;
    // Read through a content reader: httplib refuses url-encoded bodies over 8 KB otherwise.
    server.Post("/echo", [](const httplib::Request&, httplib::Response& response, const httplib::ContentReader& read) {
        std::string body;
        read([&](const char* data, size_t length) {
            body.append(data, length);
            return true;
        });
        response.set_content(body, "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    engine::MainThreadQueue queue;
    {
        // This block destroys the client while the server still runs and before the queue it was
        // given goes away.
        engine::HttpClient client({}, queue);
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/echo";
        const std::string payload(static_cast<size_t>(state.range(0)), 'x');
        for (auto _ : state) {
            bool done = false;
            client.postForm(url, {{"data", payload}}, [&](const engine::HttpResult& result) {
                done = true;
                if (!result.ok()) state.SkipWithError(result.error.c_str());
            });
            while (!done) queue.drain();
        }
    }
    // Stopping makes listen_after_bind return, which lets the join finish; a std::thread destroyed
    // while still joinable would end the process.
    server.stop();
    serving.join();
}
BENCHMARK(BM_HttpLoopbackRoundTrip)->Arg(64)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
