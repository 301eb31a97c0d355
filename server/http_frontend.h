#pragma once
// The HTTP(S) side of vorn-server: routes, enveloped bodies and refusals, songs, health,
// connection workers and a stop that lets requests in flight finish.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "server/cloud_api.h"
#include "server/content_library.h"
#include "server/game_api.h"
#include "server/server_settings.h"
#include "server/song_files.h"
#include "server/storage.h"

namespace httplib {
class Server;
}

namespace vorn::server {

class FairThreadPool;

class HttpFrontend {
public:
    // Throws std::runtime_error when the TLS certificate or key cannot be used.
    HttpFrontend(const ServerSettings& settings, Storage& storage, ContentLibrary& content);
    ~HttpFrontend();

    // Binds the address; returns the port (the chosen one for port 0) or -1.
    int bind();
    // Serves until `stop`; false when serving failed to start.
    bool serve();
    // Safe from any thread. Waits until no enveloped request has been handled for a short grace
    // (so a request whose bytes were already sent is picked up and answered), within a bound,
    // then stops serving.
    void stop();

private:
    using Handler = std::function<Document(const Document&)>;
    void routeEnveloped(const std::string& file, Handler handler);
    void routeOperatorPages();

    ServerSettings settings_;
    Storage& storage_;
    ContentLibrary& content_;
    GameApi game_;
    CloudApi cloud_;
    SongFiles songs_;
    std::unique_ptr<httplib::Server> server_;
    int listenSocket_ = -1;
    std::atomic<FairThreadPool*> pool_{nullptr};
    std::atomic<int> inFlight_{0};
};

}  // namespace vorn::server
