/*
 * Maps method and path to a reply and wraps the work in request ids, logging and metrics. Game
 * requests are POSTs found in a table filled by the constructor: the "data" field is extracted,
 * opened into a document, given to the handler, and the result is sealed again. Health, metrics
 * and songs are served directly for GET and HEAD. Failures of a game request become sealed error
 * replies. A body over the limit is answered by bodyTooLarge, which does its own logging and
 * counting because it does not pass through answer.
 */
#include "server/http_router.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/log.h"
#include "server/api_error.h"
#include "server/byte_ranges.h"
#include "server/envelope_codec.h"
#include "server/form_fields.h"
#include "server/log_text.h"

namespace vorn::server {

namespace {

constexpr const char* kReplyType = "text/plain; charset=utf-8";
constexpr std::string_view kSongPrefix = "/mp3/";
// A request document enveloped and form-encoded grows by about half; the limits leave room.
constexpr std::size_t kSmallBody = 4 * 1024;  // a user number and a few more members
constexpr std::size_t kLoginBody = 8 * 1024;
constexpr std::size_t kScoreBody = 16 * 1024;
constexpr std::size_t kSaveBody = 1024 * 1024;
constexpr std::size_t kLargeBody = 4 * 1024 * 1024;  // an enveloped game or the cloud slots

// Errors go through here as well as results, so a client opens both in the same way and finds an
// "error" member in the former.
HttpReply sealed(int status, const Document& reply) {
    HttpReply answer;
    answer.status = status;
    answer.contentType = kReplyType;
    answer.text = sealReply(reply);
    return answer;
}

// Every line about a request ends with its id, so it can be found beside the proxy's line.
std::string idField(const std::string& requestId) { return " request_id=" + requestId; }

// The client gets the reason as it stands; the log gets it through logText, since it may quote
// what the client sent.
HttpReply refused(std::string_view file, int status, const std::string& reason,
                  const std::string& requestId) {
    engine::Log::warning(logText(file) + " refused (" + std::to_string(status) +
                         "): " + logText(reason) + idField(requestId));
    return sealed(status, Document{{"error", reason}});
}

// Decides whether a client's own request id may be reused. The id is put into log lines and a
// reply header unescaped, so blanks, line breaks and anything over 64 characters are turned down.
bool isPlainToken(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    return true;
}

double secondsSince(std::chrono::steady_clock::time_point started) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

HttpReply plain(int status, std::string text) {
    HttpReply answer;
    answer.status = status;
    answer.text = std::move(text);
    return answer;
}

}  // namespace

std::string requestIdFor(std::string_view given) {
    if (isPlainToken(given)) return std::string(given);
    // One generator per thread, because a shared one would need a lock.
    thread_local std::mt19937_64 random{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string id(16, '0');
    std::uint64_t bits = random();
    // Spends four bits per digit, lowest first, so the 64 bits fill exactly 16 digits; bits ending
    // in 0x1a give an id starting with "a1".
    for (char& c : id) {
        c = digits[bits & 0xf];
        bits >>= 4;
    }
    return id;
}

// game_ and cloud_ are given storage_, which is built with metrics_, and not the plain `storage`
// parameter. The handlers and the pool callback capture `this`, so the router must stay at its
// address.
HttpRouter::HttpRouter(const ServerSettings& settings, Storage& storage, ContentLibrary& content)
    : settings_(settings),
      metrics_(settings.threads),
      storage_(storage, metrics_),
      content_(content),
      game_(storage_, content,
            ReplySettings{settings.requiredVersion, settings.androidLink,
                          settings.requireUserSecret}),
      cloud_(storage_),
      songs_(settings.songsDir) {
    // The table key has a leading slash to match request paths, while the metrics name has none:
    // "/login.php" and "login.php".
    auto route = [this](const char* file, std::size_t limit, Handler handler) {
        enveloped_.emplace(std::string("/") + file, Enveloped{limit, std::move(handler)});
        metrics_.addEndpoint(file);
    };
    // These are not in the table, so their metrics names are registered by hand; they must match
    // the ones that `route` assigns.
    for (const char* endpoint : {"health", "mp3", "metrics", "bench/trivial"})
        metrics_.addEndpoint(endpoint);
    metrics_.setStorePool([this] { return storage_.poolUse(); });
    route("login.php", kLoginBody, [this](const Document& d) { return game_.login(d); });
    route("saveData.php", kSaveBody, [this](const Document& d) { return game_.saveData(d); });
    route("sendScore.php", kScoreBody, [this](const Document& d) { return game_.sendScore(d); });
    route("leaderboard.php", kSmallBody,
          [this](const Document& d) { return game_.leaderboard(d); });
    route("inviteUser.php", kLargeBody, [this](const Document& d) { return game_.inviteUser(d); });
    route("loadInvitedGame.php", kSmallBody,
          [this](const Document& d) { return game_.loadInvitedGame(d); });
    route("checkServer.php", kSmallBody,
          [this](const Document& d) { return game_.checkServer(d); });
    route("cloud/load.php", kSmallBody, [this](const Document& d) { return cloud_.load(d); });
    route("cloud/save.php", kLargeBody, [this](const Document& d) { return cloud_.save(d); });
    route("cloud/submitScore.php", kSmallBody, [this](const Document& d) { return cloud_.submitScore(d); });
    route("cloud/scores.php", kSmallBody, [this](const Document& d) { return cloud_.scores(d); });
}

// The size allowed for a body, known from method and path alone. A POST to /saveData.php may bring
// 1 MiB, a GET to the same path 4 KiB.
std::size_t HttpRouter::bodyLimit(std::string_view method, std::string_view path) const {
    std::size_t limit = kSmallBody;  // other routes take no body; a stray one is read and dropped
    if (method == "POST") {
        auto it = enveloped_.find(path);
        if (it != enveloped_.end()) limit = it->second.bodyLimit;
    }
    // The configured limit can lower a route's own limit but not raise it.
    return std::min(limit, settings_.bodyLimit);
}

HttpReply HttpRouter::bodyTooLarge(std::string_view path, std::string_view givenRequestId) {
    // The test for an empty path is needed because substr(1) on an empty view throws.
    std::string file(path.substr(path.empty() ? 0 : 1));
    std::string requestId = requestIdFor(givenRequestId);
    HttpReply reply = refused(file, 413, "the body is over the size limit", requestId);
    reply.headers.emplace_back("X-Request-Id", requestId);
    // The duration is 0 because no handler ran.
    metrics_.recordRequest(file, reply.status, 0);
    return reply;
}

HttpReply HttpRouter::answer(const RouteRequest& request) {
    auto started = std::chrono::steady_clock::now();
    std::string requestId = requestIdFor(request.requestId);
    // Stays in place when no route matches, so unknown paths are counted under one name instead of
    // adding one each.
    std::string endpoint = "other";
    metrics_.requestStarted();
    HttpReply reply = route(request, requestId, endpoint);
    metrics_.requestEnded();
    double seconds = secondsSince(started);
    metrics_.recordRequest(endpoint, reply.status, seconds);
    if (settings_.accessLog) logAccess(request, requestId, reply.status, seconds);
    // The id is moved away here, so this has to stay after the access log.
    reply.headers.emplace_back("X-Request-Id", std::move(requestId));
    return reply;
}

// Sets `endpoint` to the metrics name of the route it picks and leaves it alone on a 404. A known
// path with the wrong method, or a route switched off in the settings, falls through to the same
// 404.
HttpReply HttpRouter::route(const RouteRequest& request, const std::string& requestId,
                            std::string& endpoint) {
    if (request.method == "POST") {
        auto it = enveloped_.find(request.path);
        if (it != enveloped_.end()) {
            endpoint = it->first.substr(1);
            return answerEnveloped(endpoint, it->second, request, requestId);
        }
        if (settings_.benchTrivialRoute && request.path == "/bench/trivial") {
            endpoint = "bench/trivial";
            return plain(200, "ok");
        }
    }
    if (request.method == "GET" || request.method == "HEAD") {
        if (request.path == "/health") {
            endpoint = "health";
            return health();
        }
        if (settings_.metrics && request.path == "/metrics") {
            endpoint = "metrics";
            HttpReply reply = plain(200, metrics_.render());
            // The media type of the Prometheus text format, which tells a scraper how to parse the
            // body.
            reply.contentType = "text/plain; version=0.0.4; charset=utf-8";
            return reply;
        }
        if (request.path.compare(0, kSongPrefix.size(), kSongPrefix) == 0) {
            endpoint = "mp3";
            return song(request, requestId);
        }
    }
    return plain(404, "error 404");
}

void HttpRouter::logAccess(const RouteRequest& request, const std::string& requestId, int status,
                           double seconds) const {
    char duration[32];
    // Milliseconds with three decimals: 0.0123456 s is written as 12.346.
    std::snprintf(duration, sizeof duration, "%.3f", seconds * 1000);
    engine::Log::info("request method=" + logText(request.method) + " path=" +
                      logText(request.path) + " status=" + std::to_string(status) +
                      " duration_ms=" + duration + idField(requestId));
}

HttpReply HttpRouter::answerEnveloped(const std::string& file, const Enveloped& route,
                                      const RouteRequest& request, const std::string& requestId) {
    // Clauses are tried in order, so the general one has to stay last. An ApiError's text is meant
    // for the client; for the other two the client gets a fixed text and the details go to the
    // log.
    try {
        auto field = formDataField(request.contentType, request.body);
        // Caught just below, so a missing field is logged and sealed like any refusal from a
        // handler.
        if (!field) throw ApiError(400, "no \"data\" field");
        return sealed(200, route.handler(openRequest(*field)));
    } catch (const ApiError& e) {
        return refused(file, e.status(), e.what(), requestId);
    } catch (const StorageUnavailable& e) {
        // Nothing was committed: the client may send the same request again.
        engine::Log::error(logText(file) + " unavailable: " + logText(e.what()) +
                           idField(requestId));
        return sealed(503, Document{{"error", "database unavailable"}});
    } catch (const std::exception& e) {
        engine::Log::error(logText(file) + " failed: " + logText(e.what()) + idField(requestId));
        return sealed(500, Document{{"error", "internal error"}});
    }
}

// Plain JSON, not sealed, so that monitoring can read it. The content versions are reported even
// when the database is down; the status code, 200 or 503, tells the two apart.
HttpReply HttpRouter::health() {
    try {
        auto documents = content_.current();
        bool dbUp = storage_.ping();
        nlohmann::ordered_json health = {
            {"status", dbUp ? "ok" : "database unavailable"},
            {"content",
             {{"data", documents->dataVersion},
              {"map", documents->mapVersion},
              {"lang", documents->langVersion}}}};
        HttpReply answer = plain(dbUp ? 200 : 503, health.dump());
        answer.contentType = "application/json";
        return answer;
    } catch (const std::exception& e) {
        engine::Log::error("health failed: " + logText(e.what()));
        return plain(503, "error 503");
    }
}

HttpReply HttpRouter::song(const RouteRequest& request, const std::string& requestId) {
    auto notFound = [&] {
        engine::Log::warning("mp3 refused (404): " + logText(request.path) + idField(requestId));
        return plain(404, "not found");
    };
    auto file = songs_.resolve(std::string_view(request.path).substr(kSongPrefix.size()));
    if (!file) return notFound();
    std::error_code ec;
    // The error_code form does not throw, so a song that vanished after being resolved is a 404
    // like an unknown one.
    std::uint64_t size = std::filesystem::file_size(*file, ec);
    if (ec) return notFound();

    ByteRange range = parseByteRange(request.range, size);
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        HttpReply answer = plain(416, "range not satisfiable");
        answer.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return answer;
    }
    HttpReply answer;
    answer.contentType = "audio/mpeg";
    answer.headers.emplace_back("Accept-Ranges", "bytes");
    // The whole file is the default, used when parseByteRange reports neither a part nor an
    // unsatisfiable range. The song is not read here; the reply carries its path, offset and
    // length.
    answer.file = FileStretch{*file, 0, size};
    if (range.kind == ByteRange::Kind::Part) {
        answer.status = 206;
        answer.file->offset = range.first;
        // Both ends are inclusive, hence the + 1: bytes 100-199 of a 1000-byte song give offset
        // 100, length 100 and "bytes 100-199/1000".
        answer.file->length = range.last - range.first + 1;
        answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                         std::to_string(range.last) + "/" +
                                                         std::to_string(size));
    }
    return answer;
}

}  // namespace vorn::server
