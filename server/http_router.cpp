#include "server/http_router.h"

#include <algorithm>
#include <filesystem>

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

HttpReply sealed(int status, const Document& reply) {
    HttpReply answer;
    answer.status = status;
    answer.contentType = kReplyType;
    answer.text = sealReply(reply);
    return answer;
}

HttpReply refused(std::string_view file, int status, const std::string& reason) {
    engine::Log::warning(logText(file) + " refused (" + std::to_string(status) +
                         "): " + logText(reason));
    return sealed(status, Document{{"error", reason}});
}

HttpReply plain(int status, std::string text) {
    HttpReply answer;
    answer.status = status;
    answer.text = std::move(text);
    return answer;
}

}  // namespace

HttpRouter::HttpRouter(const ServerSettings& settings, Storage& storage, ContentLibrary& content)
    : settings_(settings),
      storage_(storage),
      content_(content),
      game_(storage, content,
            ReplySettings{settings.requiredVersion, settings.androidLink,
                          settings.requireUserSecret}),
      cloud_(storage),
      songs_(settings.songsDir) {
    auto route = [this](const char* file, std::size_t limit, Handler handler) {
        enveloped_.emplace(std::string("/") + file, Enveloped{limit, std::move(handler)});
    };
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

std::size_t HttpRouter::bodyLimit(std::string_view method, std::string_view path) const {
    std::size_t limit = kSmallBody;  // other routes take no body; a stray one is read and dropped
    if (method == "POST") {
        auto it = enveloped_.find(path);
        if (it != enveloped_.end()) limit = it->second.bodyLimit;
    }
    return std::min(limit, settings_.bodyLimit);
}

HttpReply HttpRouter::bodyTooLarge(std::string_view path) const {
    std::string_view file = path.substr(path.empty() ? 0 : 1);
    return refused(file, 413, "the body is over the size limit");
}

HttpReply HttpRouter::answer(const RouteRequest& request) {
    if (request.method == "POST") {
        auto it = enveloped_.find(request.path);
        if (it != enveloped_.end()) return answerEnveloped(it->first.substr(1), it->second, request);
        if (settings_.benchTrivialRoute && request.path == "/bench/trivial") return plain(200, "ok");
    }
    if (request.method == "GET" || request.method == "HEAD") {
        if (request.path == "/health") return health();
        if (request.path.compare(0, kSongPrefix.size(), kSongPrefix) == 0) return song(request);
    }
    return plain(404, "error 404");
}

HttpReply HttpRouter::answerEnveloped(const std::string& file, const Enveloped& route,
                                      const RouteRequest& request) {
    try {
        auto field = formDataField(request.contentType, request.body);
        if (!field) throw ApiError(400, "no \"data\" field");
        return sealed(200, route.handler(openRequest(*field)));
    } catch (const ApiError& e) {
        return refused(file, e.status(), e.what());
    } catch (const std::exception& e) {
        engine::Log::error(logText(file) + " failed: " + logText(e.what()));
        return sealed(500, Document{{"error", "internal error"}});
    }
}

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

HttpReply HttpRouter::song(const RouteRequest& request) {
    auto notFound = [&] {
        engine::Log::warning("mp3 refused (404): " + logText(request.path));
        return plain(404, "not found");
    };
    auto file = songs_.resolve(std::string_view(request.path).substr(kSongPrefix.size()));
    if (!file) return notFound();
    std::error_code ec;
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
    answer.file = FileStretch{*file, 0, size};
    if (range.kind == ByteRange::Kind::Part) {
        answer.status = 206;
        answer.file->offset = range.first;
        answer.file->length = range.last - range.first + 1;
        answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                         std::to_string(range.last) + "/" +
                                                         std::to_string(size));
    }
    return answer;
}

}  // namespace vorn::server
