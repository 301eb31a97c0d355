#pragma once
// What vorn-server answers, apart from how bytes travel: the enveloped game requests with
// their body limits, health, songs with byte ranges, and the benchmark's trivial route.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "server/cloud_api.h"
#include "server/content_library.h"
#include "server/game_api.h"
#include "server/http_reply.h"
#include "server/server_settings.h"
#include "server/song_files.h"
#include "server/storage.h"

namespace vorn::server {

struct RouteRequest {
    std::string method;       // "GET", "POST", ...
    std::string path;         // decoded once, without the query
    std::string contentType;
    std::string range;        // the Range header, or empty
    std::string body;
};

class HttpRouter {
public:
    HttpRouter(const ServerSettings& settings, Storage& storage, ContentLibrary& content);

    // The most body bytes a request to `path` may carry: what that request holds at most,
    // within the operator's body_limit.
    std::size_t bodyLimit(std::string_view method, std::string_view path) const;

    // Never throws: a failing handler is a logged 500.
    HttpReply answer(const RouteRequest& request);
    // The refusal of a body over the path's limit, with its log line.
    HttpReply bodyTooLarge(std::string_view path) const;

private:
    using Handler = std::function<Document(const Document&)>;
    struct Enveloped {
        std::size_t bodyLimit;
        Handler handler;
    };

    HttpReply answerEnveloped(const std::string& file, const Enveloped& route,
                              const RouteRequest& request);
    HttpReply health();
    HttpReply song(const RouteRequest& request);

    ServerSettings settings_;
    Storage& storage_;
    ContentLibrary& content_;
    GameApi game_;
    CloudApi cloud_;
    SongFiles songs_;
    std::map<std::string, Enveloped, std::less<>> enveloped_;  // by path, "/login.php"
};

}  // namespace vorn::server
