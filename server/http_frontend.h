#pragma once
// The HTTP(S) side of vorn-server: an event-driven listener on a small pool of worker threads,
// connections capped per client address, and a stop that finishes the requests being handled.
#include <memory>

#include "server/content_library.h"
#include "server/server_settings.h"
#include "server/storage.h"

namespace vorn::server {

class HttpFrontend {
public:
    // Throws std::runtime_error when the TLS certificate or key cannot be used.
    HttpFrontend(const ServerSettings& settings, Storage& storage, ContentLibrary& content);
    ~HttpFrontend();

    // Binds the address; returns the port (the chosen one for port 0) or -1.
    int bind();
    // Serves until `stop`; false when serving failed to start.
    bool serve();
    // Safe from any thread. Stops taking connections and closes the idle ones at once; a
    // request already arriving or being handled is answered within a short bound, after which
    // whatever is left is closed and `serve` returns.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vorn::server
