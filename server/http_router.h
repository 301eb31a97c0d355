#pragma once
// What vorn-server answers, apart from how bytes travel: the enveloped game requests with
// their body limits, health, songs with byte ranges, the operator's metrics, and the
// benchmark's trivial route.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "server/cloud_api.h"
#include "server/content_library.h"
#include "server/game_api.h"
#include "server/http_reply.h"
#include "server/metrics.h"
#include "server/server_settings.h"
#include "server/song_files.h"
#include "server/storage.h"
#include "server/timed_store.h"

namespace vorn::server {

struct RouteRequest {
    std::string method;       // "GET", "POST", ...
    std::string path;         // decoded once, without the query
    std::string contentType;
    std::string range;        // the Range header, or empty
    std::string requestId;    // the X-Request-Id header as sent (a proxy's), or empty
    std::string body;
};

// The id a request is logged and answered under: the one a proxy gave, when it is a short
// plain token, else a new random one.
std::string requestIdFor(std::string_view given);

class HttpRouter {
public:
    HttpRouter(const ServerSettings& settings, Storage& storage, ContentLibrary& content);

    // The most body bytes a request to `path` may carry: what that request holds at most,
    // within the operator's body_limit.
    std::size_t bodyLimit(std::string_view method, std::string_view path) const;

    // Never throws: a failing handler is a logged 500. Counted and timed in the metrics; the
    // reply carries X-Request-Id.
    HttpReply answer(const RouteRequest& request);
    // The refusal of a body over the path's limit, with its log line.
    HttpReply bodyTooLarge(std::string_view path, std::string_view givenRequestId);

    Metrics& metrics() { return metrics_; }

private:
    using Handler = std::function<Document(const Document&)>;
    struct Enveloped {
        std::size_t bodyLimit;
        Handler handler;
    };

    HttpReply route(const RouteRequest& request, const std::string& requestId,
                    std::string& endpoint);
    HttpReply answerEnveloped(const std::string& file, const Enveloped& route,
                              const RouteRequest& request, const std::string& requestId);
    HttpReply health();
    HttpReply song(const RouteRequest& request, const std::string& requestId);
    void logAccess(const RouteRequest& request, const std::string& requestId, int status,
                   double seconds) const;

    ServerSettings settings_;
    Metrics metrics_;
    TimedStore storage_;  // every store call of the handlers is timed
    ContentLibrary& content_;
    GameApi game_;
    CloudApi cloud_;
    SongFiles songs_;
    std::map<std::string, Enveloped, std::less<>> enveloped_;  // by path, "/login.php"
};

}  // namespace vorn::server
