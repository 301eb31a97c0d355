#include "server/http_frontend.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <httplib.h>

#include "engine/core/log.h"
#include "server/api_error.h"
#include "server/envelope_codec.h"
#include "server/fair_thread_pool.h"

namespace vorn::server {

namespace {

constexpr int kListenBacklog = 1024;
// A worker polls an idle connection every few milliseconds; the grace covers that with room.
constexpr auto kStopGrace = std::chrono::milliseconds(300);
constexpr auto kStopBound = std::chrono::seconds(10);

struct InFlight {
    explicit InFlight(std::atomic<int>& count) : count_(count) { ++count_; }
    ~InFlight() { --count_; }
    std::atomic<int>& count_;
};
constexpr const char* kReplyType = "text/plain; charset=utf-8";

// Outside text in a log line: one line, bounded, no control characters.
std::string printable(std::string_view text) {
    std::string line;
    for (char c : text.substr(0, 200))
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return line;
}

void refuse(httplib::Response& res, const std::string& what, int status, const std::string& reason) {
    engine::Log::warning(what + " refused (" + std::to_string(status) + "): " + printable(reason));
    res.status = status;
    res.set_content(sealReply(Document{{"error", reason}}), kReplyType);
}

// The body is read here rather than by the library, whose own reading of url-encoded forms
// refuses anything over 8 KB: a saved profile or an invited game is larger than that.
std::string readDataField(const httplib::Request& req, const httplib::ContentReader& reader,
                          std::size_t limit) {
    bool overLimit = false;
    bool found = false;
    bool complete = false;
    std::string value;
    if (req.is_multipart_form_data()) {
        bool inData = false;
        complete = reader(
            [&](const httplib::MultipartFormData& part) {
                inData = part.name == "data";
                found = found || inData;
                return true;
            },
            [&](const char* data, std::size_t length) {
                if (!inData) return true;
                overLimit = value.size() + length > limit;
                if (!overLimit) value.append(data, length);
                return !overLimit;
            });
    } else {
        std::string body;
        complete = reader([&](const char* data, std::size_t length) {
            overLimit = body.size() + length > limit;
            if (!overLimit) body.append(data, length);
            return !overLimit;
        });
        httplib::Params params;
        httplib::detail::parse_query_text(body, params);
        auto it = params.find("data");
        found = it != params.end();
        if (found) value = it->second;
    }
    // The library stops on its own, before any byte, when the declared length is over the limit.
    const bool declaredOver =
        std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > limit;
    if (overLimit || declaredOver) throw ApiError(413, "the body is over the size limit");
    if (!complete) throw ApiError(400, "the body could not be read");
    if (!found) throw ApiError(400, "no \"data\" field");
    return value;
}

std::unique_ptr<httplib::Server> makeServer(const ServerSettings& settings) {
    if (settings.certFile.empty()) return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(settings.certFile.c_str(),
                                                       settings.keyFile.c_str());
    if (!server->is_valid())
        throw std::runtime_error("cannot use TLS certificate " + settings.certFile + " with key " +
                                 settings.keyFile);
    return server;
}

}  // namespace

HttpFrontend::HttpFrontend(const ServerSettings& settings, Storage& storage,
                           ContentLibrary& content)
    : settings_(settings),
      storage_(storage),
      content_(content),
      game_(storage, content, ReplySettings{settings.requiredVersion, settings.androidLink}),
      cloud_(storage),
      songs_(settings.songsDir),
      server_(makeServer(settings)) {
    httplib::Server& svr = *server_;
    svr.set_payload_max_length(settings.bodyLimit);
    svr.set_keep_alive_max_count(static_cast<std::size_t>(settings.keepAliveMaxCount));
    svr.set_keep_alive_timeout(settings.keepAliveTimeoutSeconds);
    svr.set_tcp_nodelay(true);
    svr.set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listenSocket_ = sock;
    });
    svr.new_task_queue = [this] {
        auto* pool = new FairThreadPool(static_cast<std::size_t>(settings_.threads));
        pool_.store(pool);
        return pool;
    };
    svr.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        // Connections are waiting for a worker: let this one go after its answer.
        FairThreadPool* pool = pool_.load();
        if (pool && pool->waiting() > 0) res.set_header("Connection", "close");
    });
    svr.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 413) {
            engine::Log::warning(printable(req.path) + " refused (413): body over the limit");
            res.set_content(sealReply(Document{{"error", "the body is over the size limit"}}),
                            kReplyType);
        } else if (res.body.empty()) {
            res.set_content("error " + std::to_string(res.status), "text/plain");
        }
    });
    svr.set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                                 std::exception_ptr error) {
        std::string reason = "unknown";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
        engine::Log::error(printable(req.path) + " failed: " + printable(reason));
        res.status = 500;
        res.set_content(sealReply(Document{{"error", "internal error"}}), kReplyType);
    });

    routeEnveloped("login.php", [this](const Document& d) { return game_.login(d); });
    routeEnveloped("saveData.php", [this](const Document& d) { return game_.saveData(d); });
    routeEnveloped("sendScore.php", [this](const Document& d) { return game_.sendScore(d); });
    routeEnveloped("leaderboard.php", [this](const Document& d) { return game_.leaderboard(d); });
    routeEnveloped("inviteUser.php", [this](const Document& d) { return game_.inviteUser(d); });
    routeEnveloped("loadInvitedGame.php",
                   [this](const Document& d) { return game_.loadInvitedGame(d); });
    routeEnveloped("checkServer.php", [this](const Document& d) { return game_.checkServer(d); });
    routeEnveloped("cloud/load.php", [this](const Document& d) { return cloud_.load(d); });
    routeEnveloped("cloud/save.php", [this](const Document& d) { return cloud_.save(d); });
    routeOperatorPages();
}

HttpFrontend::~HttpFrontend() = default;

void HttpFrontend::routeEnveloped(const std::string& file, Handler handler) {
    const std::size_t limit = settings_.bodyLimit;
    server_->Post("/" + file, [this, file, limit, handler = std::move(handler)](
                                  const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& reader) {
        InFlight counted(inFlight_);
        try {
            Document reply = handler(openRequest(readDataField(req, reader, limit)));
            res.set_content(sealReply(reply), kReplyType);
        } catch (const ApiError& e) {
            refuse(res, file, e.status(), e.what());
        }
    });
}

void HttpFrontend::routeOperatorPages() {
    server_->Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        auto documents = content_.current();
        bool dbUp = storage_.ping();
        nlohmann::ordered_json health = {
            {"status", dbUp ? "ok" : "database unavailable"},
            {"content",
             {{"data", documents->dataVersion},
              {"map", documents->mapVersion},
              {"lang", documents->langVersion}}}};
        res.status = dbUp ? 200 : 503;
        res.set_content(health.dump(), "application/json");
    });

    server_->Get(R"(/mp3/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        auto file = songs_.resolve(req.matches[1].str());
        if (!file) {
            engine::Log::warning("mp3 refused (404): " + printable(req.path));
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        std::error_code ec;
        auto size = std::filesystem::file_size(*file, ec);
        auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
        if (ec || !*stream) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content_provider(
            static_cast<std::size_t>(size), "audio/mpeg",
            [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                char buffer[64 * 1024];
                stream->seekg(static_cast<std::streamoff>(offset));
                std::size_t chunk = std::min(length, sizeof(buffer));
                stream->read(buffer, static_cast<std::streamsize>(chunk));
                auto got = stream->gcount();
                if (got <= 0) return false;
                return sink.write(buffer, static_cast<std::size_t>(got));
            });
    });

    if (settings_.benchTrivialRoute) {
        server_->Post("/bench/trivial", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
    }
}

int HttpFrontend::bind() {
    int port = settings_.port == 0 ? server_->bind_to_any_port(settings_.bindAddress)
                                   : (server_->bind_to_port(settings_.bindAddress, settings_.port)
                                          ? settings_.port
                                          : -1);
    // The library listens with a tiny backlog; many clients connecting at once would see their
    // connections dropped and retried a second later. Listening again only widens the queue.
    if (port > 0 && listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
    return port;
}

bool HttpFrontend::serve() { return server_->listen_after_bind(); }

void HttpFrontend::stop() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto quietSince = start;
    while (Clock::now() - start < kStopBound) {
        if (inFlight_.load() > 0) {
            quietSince = Clock::now();
        } else if (Clock::now() - quietSince >= kStopGrace) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    server_->stop();
}

}  // namespace vorn::server
