#pragma once
// One client connection of the front end: TLS handshake when configured, then requests read
// under deadlines (headers, body), answered by the router and written back, kept alive while
// the client and the server want it.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include "server/connection_gate.h"
#include "server/http_router.h"

namespace vorn::server {

class Connection {
public:
    virtual ~Connection() = default;
    // Safe from any thread. The server is stopping: a connection waiting for a request closes
    // now, one in the middle of a request finishes and then closes; with `now` it closes
    // whatever it is doing.
    virtual void shutdown(bool now) = 0;
};

// The open connections, for a stop to reach them.
class ConnectionRegistry {
public:
    std::size_t add(std::weak_ptr<Connection> connection);
    void remove(std::size_t id);
    void shutdownAll(bool now);
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::size_t next_ = 0;
    std::unordered_map<std::size_t, std::weak_ptr<Connection>> open_;
};

struct SessionTimes {
    std::chrono::steady_clock::duration firstHeaders;  // a new connection's first request line and headers
    std::chrono::steady_clock::duration nextHeaders;   // a kept-alive connection's next ones
    std::chrono::steady_clock::duration body;
    std::chrono::steady_clock::duration writeStall;    // a client that reads nothing for this long
};

struct SessionShared {
    HttpRouter& router;
    ConnectionRegistry& registry;
    const std::atomic<bool>& stopping;
    SessionTimes times;
    std::size_t bodyLimit;          // the operator's cap over every route
    std::size_t keepAliveMaxCount;  // requests on one connection
};

// Takes over an accepted socket (bound to its own strand); `tls` null for plain HTTP.
void startSession(boost::asio::ip::tcp::socket socket, std::unique_ptr<ConnectionGate::Ticket> ticket,
                  boost::asio::ssl::context* tls, SessionShared& shared);

}  // namespace vorn::server
