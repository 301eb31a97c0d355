#pragma once
// HTTP requests and file downloads that never block the game: the network work runs
// on worker threads and every completion (and download progress) is delivered on the
// main thread through MainThreadQueue, at a later drain than the call that started it.
// Each completion callback is called exactly once: with the result, with an error, or
// as cancelled after `cancel` or shutdown. Start and cancel requests on the main thread.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/net/http_types.h"

namespace httplib {
class Client;
}

namespace engine {

struct HttpUrl;

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;
    using ProgressCallback = std::function<void(const DownloadProgress&)>;

    explicit HttpClient(HttpOptions options = {}, MainThreadQueue& queue = MainThreadQueue::instance());
    ~HttpClient();  // shuts down
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client the game uses; the app replaces it once settings are read.
    static HttpClient& current();
    // Replaces the process-wide client; the old one is shut down.
    static void setCurrent(std::unique_ptr<HttpClient> client);

    // POSTs the fields url-encoded (application/x-www-form-urlencoded).
    HttpRequestId postForm(std::string url, FormFields fields, Callback done);
    HttpRequestId get(std::string url, Callback done);
    // Saves the body to `destination`: written to a temporary file beside it and put in
    // place only on success, so a failed or cancelled download leaves nothing behind.
    // Progress arrives at most once per drain, never after the completion.
    HttpRequestId download(std::string url, std::filesystem::path destination, ProgressCallback progress,
                           Callback done);

    // The request's callback will report cancelled. False when it already completed
    // (its callback ran) or the id is unknown.
    bool cancel(HttpRequestId id);

    // Cancels everything pending and joins the workers; later requests complete with an
    // error. Callbacks of cancelled requests still arrive through the queue.
    void shutdown();

    const HttpOptions& options() const { return options_; }

private:
    struct Job;
    struct Registry;
    HttpRequestId start(std::shared_ptr<Job> job);
    void workerLoop();
    void run(const std::shared_ptr<Job>& job);
    HttpResult fetchToFile(Job& job, const std::shared_ptr<Job>& self, httplib::Client& client, const HttpUrl& url);
    void postProgress(const std::shared_ptr<Job>& job);
    void post(const std::shared_ptr<Job>& job, HttpResult result);
    // On the main thread; must not need the client, which may be gone by then.
    static void deliver(Registry& registry, const std::shared_ptr<Job>& job, HttpResult result);

    HttpOptions options_;
    MainThreadQueue& queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> waiting_;
    std::shared_ptr<Registry> registry_;  // shared with pending deliveries
    HttpRequestId nextId_ = 1;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
