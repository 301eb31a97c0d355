/*
 * Runs GETs, form posts and downloads on a pool of worker threads and reports back through the
 * main-thread queue. start registers a Job and puts it in waiting_; a worker takes it in
 * workerLoop, performs it in run and posts the result, which deliver passes to the callback.
 * Cancelling sets a flag that the transfer polls and also stops the open connection. The registry
 * of undelivered jobs is shared with the queued deliveries, so these can still run after the
 * client is gone.
 */
#include "engine/net/http_client.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/net/form_encoding.h"
#include "engine/net/http_url.h"

namespace engine {

// Shared by the registry, the waiting list, the worker and the queued closures; it lives until the
// last of them lets go.
struct HttpClient::Job {
    enum class Kind { Get, PostForm, Download };

    HttpRequestId id = 0;
    Kind kind = Kind::Get;
    std::string url;
    FormFields fields;
    std::filesystem::path destination;
    // Empty until fetchToFile names it, and again once deliver has renamed or removed it, so the
    // destructor cleans up only what was left over.
    std::filesystem::path partFile;

    // Touched on the main thread only.
    Callback done;
    ProgressCallback progress;
    bool delivered = false;

    // Once set it stays set, and it overrides whatever result the worker reaches.
    std::atomic<bool> cancelRequested{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> progressPending{false};

    // The connection in use, so a cancel from the main thread can close it.
    std::mutex connectionMutex;
    // Points to a local variable of run, so it may be used only under connectionMutex and is reset
    // before that variable dies.
    httplib::Client* connection = nullptr;

    ~Job() {
        // A download whose completion was never delivered leaves no partial file behind.
        std::error_code ec;
        if (!partFile.empty()) std::filesystem::remove(partFile, ec);
    }
};

namespace {

HttpResult cancelledResult() {
    HttpResult result;
    result.cancelled = true;
    result.error = "cancelled";
    return result;
}

// A status of 0 means that no HTTP status is to be reported, as when connecting failed.
HttpResult failure(std::string error, int status = 0) {
    HttpResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

std::string describe(httplib::Error error, const HttpUrl& url) {
    switch (error) {
        case httplib::Error::Connection: return "could not connect to " + url.origin();
        case httplib::Error::ConnectionTimeout: return "connecting to " + url.origin() + " timed out";
        case httplib::Error::Read: return "reading the reply failed or timed out";
        case httplib::Error::Write: return "sending the request failed or timed out";
        case httplib::Error::SSLConnection: return "secure connection to " + url.origin() + " failed";
        case httplib::Error::SSLLoadingCerts: return "could not load the trusted certificates";
        case httplib::Error::SSLServerVerification: return "the certificate of " + url.origin() + " is not trusted";
        case httplib::Error::ExceedRedirectCount: return "too many redirects";
        case httplib::Error::Canceled: return "cancelled";
        default: return "request failed (" + httplib::to_string(error) + ")";
    }
}

bool isSuccess(int status) { return status >= 200 && status < 300; }

// A reply with an error status keeps its body: a 404 gives status, body and error text together.
HttpResult fromReply(httplib::Result& reply, const HttpUrl& url) {
    if (!reply) return failure(describe(reply.error(), url));
    HttpResult result;
    result.status = reply->status;
    result.body = std::move(reply->body);
    if (!isSuccess(result.status)) result.error = "HTTP status " + std::to_string(result.status);
    return result;
}

}  // namespace

// Held through a shared_ptr, not as a plain member, because deliveries still in the queue may
// outlive the client.
struct HttpClient::Registry {
    std::mutex mutex;
    std::map<HttpRequestId, std::shared_ptr<Job>> live;  // started, not yet delivered
};

namespace {

std::unique_ptr<HttpClient>& currentSlot() {
    // The queue must outlive the process-wide client, whose shutdown posts to it.
    MainThreadQueue::instance();
    // Function-local statics are destroyed in reverse order of construction, hence the call before
    // this line.
    static std::unique_ptr<HttpClient> client;
    return client;
}

}  // namespace

HttpClient::HttpClient(HttpOptions options, MainThreadQueue& queue)
    : options_(std::move(options)), queue_(queue), registry_(std::make_shared<Registry>()) {
    // Keeps at least one worker, or nothing would ever run: 0 gives 1, and 40 gives 16.
    const int threads = std::clamp(options_.workerThreads, 1, 16);
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { workerLoop(); });
}

HttpClient::~HttpClient() { shutdown(); }

// Creates a client on first use, and again after setCurrent was given null.
HttpClient& HttpClient::current() {
    auto& slot = currentSlot();
    if (!slot) slot = std::make_unique<HttpClient>();
    return *slot;
}

// Dropping the old client runs its shutdown, so this call waits until its workers have ended.
void HttpClient::setCurrent(std::unique_ptr<HttpClient> client) { currentSlot() = std::move(client); }

HttpRequestId HttpClient::postForm(std::string url, FormFields fields, Callback done) {
    auto job = std::make_shared<Job>();
    job->kind = Job::Kind::PostForm;
    job->url = std::move(url);
    job->fields = std::move(fields);
    job->done = std::move(done);
    return start(std::move(job));
}

HttpRequestId HttpClient::get(std::string url, Callback done) {
    auto job = std::make_shared<Job>();
    job->kind = Job::Kind::Get;
    job->url = std::move(url);
    job->done = std::move(done);
    return start(std::move(job));
}

HttpRequestId HttpClient::download(std::string url, std::filesystem::path destination, ProgressCallback progress,
                                   Callback done) {
    auto job = std::make_shared<Job>();
    job->kind = Job::Kind::Download;
    job->url = std::move(url);
    job->destination = std::move(destination);
    job->progress = std::move(progress);
    job->done = std::move(done);
    return start(std::move(job));
}

HttpRequestId HttpClient::start(std::shared_ptr<Job> job) {
    bool refused = false;
    {
        std::lock_guard lock(mutex_);
        job->id = nextId_++;
        {
            // Registered before a worker can see the job, so its delivery finds an entry to erase.
            // Locks nest as mutex_ then registry, and registry then connection; keep to that order
            // to avoid a deadlock.
            std::lock_guard live(registry_->mutex);
            registry_->live.emplace(job->id, job);
        }
        if (stopping_) refused = true;
        else waiting_.push_back(job);
    }
    // A refused job still gets an id and its callback, through the queue like the others and not
    // from inside this call.
    if (refused) post(job, failure("the HTTP client is shut down"));
    else wake_.notify_one();
    return job->id;
}

// True means the request was still undelivered, also on a repeated cancel; false means the id is
// unknown or already delivered. The callback still comes, with a cancelled result.
bool HttpClient::cancel(HttpRequestId id) {
    std::shared_ptr<Job> job;
    {
        std::lock_guard live(registry_->mutex);
        auto it = registry_->live.find(id);
        if (it == registry_->live.end()) return false;
        job = it->second;
    }
    // Only the first cancel goes on, so the result is not posted twice.
    if (job->cancelRequested.exchange(true)) return true;
    bool wasWaiting = false;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find(waiting_.begin(), waiting_.end(), job);
        if (it != waiting_.end()) {
            waiting_.erase(it);
            wasWaiting = true;
        }
    }
    // A job taken off the list will reach no worker, so its result is posted here. Otherwise the
    // worker posts it, and stopping the connection only makes that happen sooner.
    if (wasWaiting) {
        post(job, cancelledResult());
    } else {
        std::lock_guard connection(job->connectionMutex);
        if (job->connection) job->connection->stop();
    }
    return true;
}

void HttpClient::shutdown() {
    std::deque<std::shared_ptr<Job>> unstarted;
    {
        std::lock_guard lock(mutex_);
        // Lets the destructor follow an explicit shutdown without doing the work again.
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
        // Emptied under the same lock that sets stopping_, so the workers find nothing more to
        // start and start refuses newcomers.
        unstarted.swap(waiting_);
    }
    for (auto& job : unstarted) {
        job->cancelRequested = true;
        post(job, cancelledResult());
    }
    {
        // Whatever is still running is cut short; its worker posts the (cancelled) result.
        std::lock_guard live(registry_->mutex);
        // This also reaches finished jobs whose result still sits in the queue; deliver will
        // report those as cancelled.
        for (auto& [id, job] : registry_->live) {
            job->cancelRequested = true;
            std::lock_guard connection(job->connectionMutex);
            if (job->connection) job->connection->stop();
        }
    }
    wake_.notify_all();
    // The workers use this object's members, so they must have ended before it can be destroyed.
    for (auto& worker : workers_) worker.join();
    workers_.clear();
}

void HttpClient::workerLoop() {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // The wait ends with an empty list only when stopping, so jobs still listed would be
            // taken first.
            if (waiting_.empty()) return;  // stopping
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        run(job);
    }
}

// Each way out posts exactly one result, and deliver relies on that to call back and clear the
// registry.
void HttpClient::run(const std::shared_ptr<Job>& self) {
    Job& job = *self;
    const auto url = HttpUrl::parse(job.url);
    if (!url) return post(self, failure("not an http or https address: " + job.url));
    if (job.cancelRequested) return post(self, cancelledResult());

    httplib::Client client(url->origin());
    client.set_connection_timeout(options_.connectTimeoutSeconds);
    client.set_read_timeout(options_.readTimeoutSeconds);
    client.set_write_timeout(options_.writeTimeoutSeconds);
    if (url->scheme == "https") {
        // Verification is switched off only if the option is set and the URL also points to this
        // machine.
        client.enable_server_certificate_verification(!(options_.allowSelfSignedLocalCert && url->isLoopback()));
        if (!options_.caCertFile.empty()) client.set_ca_cert_path(options_.caCertFile);
    }
    {
        std::lock_guard connection(job.connectionMutex);
        // cancel sets the flag before it takes connectionMutex. So either the flag is seen here,
        // or cancel finds the connection and stops it; checking outside the lock would leave a gap
        // between the two.
        if (job.cancelRequested) return post(self, cancelledResult());
        job.connection = &client;
    }
    HttpResult result;
    if (job.kind == Job::Kind::PostForm) {
        // Redirects are not followed for a post, so a 302 comes back as a failure with that
        // status.
        auto reply = client.Post(url->target, encodeForm(job.fields), "application/x-www-form-urlencoded");
        result = fromReply(reply, *url);
    } else if (job.kind == Job::Kind::Get) {
        client.set_follow_location(true);
        // Returning false from the progress callback makes the library abort the transfer.
        auto reply = client.Get(url->target, [&job](uint64_t, uint64_t) { return !job.cancelRequested.load(); });
        result = fromReply(reply, *url);
    } else {
        client.set_follow_location(true);
        result = fetchToFile(job, self, client, *url);
    }

    {
        // Must come before `client` leaves scope, or a late cancel would call stop on a dead
        // object.
        std::lock_guard connection(job.connectionMutex);
        job.connection = nullptr;
    }
    // A stopped connection looks like a read error, so the flag decides what gets reported.
    if (job.cancelRequested) result = cancelledResult();
    post(self, std::move(result));
}

HttpResult HttpClient::fetchToFile(Job& job, const std::shared_ptr<Job>& self, httplib::Client& client,
                                   const HttpUrl& url) {
    std::error_code ec;
    // The error code is not looked at: if the directory is missing, opening the file below fails
    // and reports it.
    if (job.destination.has_parent_path()) std::filesystem::create_directories(job.destination.parent_path(), ec);
    // The id keeps two downloads to the same destination apart: "a.zip" as request 7 is written to
    // "a.zip.part-7". Being in the same directory, it can later be renamed into place.
    job.partFile = job.destination.string() + ".part-" + std::to_string(job.id);
    std::ofstream out(job.partFile, std::ios::binary | std::ios::trunc);
    if (!out) return failure("cannot write " + job.partFile.string());

    int refusedStatus = 0;
    bool writeFailed = false;
    auto reply = client.Get(
        url.target,
        [&](const httplib::Response& response) {
            // Turns an error page away before any of its body reaches the file.
            if (!isSuccess(response.status)) {
                refusedStatus = response.status;
                return false;
            }
            return !job.cancelRequested.load();
        },
        [&](const char* data, size_t length) {
            out.write(data, static_cast<std::streamsize>(length));
            if (!out) writeFailed = true;
            return !writeFailed && !job.cancelRequested.load();
        },
        [&](uint64_t received, uint64_t total) {
            job.received = received;
            job.total = total;
            postProgress(self);
            return !job.cancelRequested.load();
        });
    out.close();
    // The cause found here goes before the library's error, since aborting from a callback would
    // otherwise show up as "cancelled". close flushes, so a disk that fills up at the very end is
    // caught by the second test.
    if (writeFailed || (reply && !out)) return failure("cannot write " + job.partFile.string());
    if (refusedStatus) return failure("HTTP status " + std::to_string(refusedStatus), refusedStatus);
    if (!reply) return failure(describe(reply.error(), url));
    if (!isSuccess(reply->status)) return failure("HTTP status " + std::to_string(reply->status), reply->status);
    // The body stays empty, as the bytes are in the file.
    HttpResult result;
    result.status = reply->status;
    return result;
}

void HttpClient::postProgress(const std::shared_ptr<Job>& job) {
    // One pending report at a time; it reads the latest numbers when it runs.
    if (job->progressPending.exchange(true)) return;
    queue_.post([job] {
        // Cleared before the numbers are read, so an update arriving from now on queues a new
        // report instead of being lost.
        job->progressPending = false;
        if (job->delivered || job->cancelRequested || !job->progress) return;
        job->progress(DownloadProgress{job->received.load(), job->total.load()});
    });
}

void HttpClient::post(const std::shared_ptr<Job>& job, HttpResult result) {
    // Captures the registry and not `this`, as the client may be gone when the queue runs this.
    queue_.post([job, registry = registry_, result = std::move(result)]() mutable {
        deliver(*registry, job, std::move(result));
    });
}

// Last step of a request, run from the main-thread queue. A job already delivered is ignored, so
// its callback runs at most once.
void HttpClient::deliver(Registry& registry, const std::shared_ptr<Job>& job, HttpResult result) {
    if (job->delivered) return;
    job->delivered = true;
    {
        std::lock_guard live(registry.mutex);
        registry.live.erase(job->id);
    }
    // A cancel that came after the worker had finished still wins.
    if (job->cancelRequested && !result.cancelled) result = cancelledResult();
    if (job->kind == Job::Kind::Download && !job->partFile.empty()) {
        std::error_code ec;
        if (result.ok()) {
            std::filesystem::rename(job->partFile, job->destination, ec);
            if (ec) result = failure("cannot put the download in place at " + job->destination.string() + ": " +
                                     ec.message());
        }
        // Finds nothing after a successful rename; in the other cases it deletes the partial file.
        std::filesystem::remove(job->partFile, ec);
        job->partFile.clear();
    }
    if (!result.ok() && !result.cancelled) Log::info("http " + job->url + ": " + result.error);
    // Moved out and cleared first, so what the callbacks captured is freed even if a queued
    // progress report still holds the job. No lock is held during the call, so the callback may
    // start or cancel requests.
    Callback done = std::move(job->done);
    job->done = nullptr;
    job->progress = nullptr;
    if (done) done(result);
}

}  // namespace engine
