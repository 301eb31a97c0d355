/*
 * Listens for HTTP or HTTPS connections and runs them on a small pool of threads sharing one
 * io_context. Bind opens the socket, serve turns the calling thread into one of the workers, and
 * stop ends it from outside. The accept loop, its retry timer and the closing of the listener run
 * on one strand. An accepted socket gets its own strand, has to obtain a ticket from the gate and
 * is then given to a session. Sessions reach the router, the registry and the stopping flag
 * through one shared struct.
 */
#include "server/http_frontend.h"

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include "engine/core/log.h"
#include "server/connection_gate.h"
#include "server/http_router.h"
#include "server/http_session.h"
#include "server/log_text.h"

namespace vorn::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

constexpr int kListenBacklog = 1024;
// Bounds the extra accepts in one handler run, so a flood of new clients cannot hold a worker for
// good.
constexpr int kAcceptBurst = 64;
// A stop lets requests under way finish for this long, then closes what is left; the README
// promises an exit within 10 s.
constexpr auto kStopDrain = 5s;
// Added to the drain this makes 5 + 2 = 7 s of waiting, which leaves room within the promised 10
// s.
constexpr auto kStopForce = 2s;
// The one session time that is fixed here; the other three come from the settings.
constexpr auto kWriteStall = 30s;
// Accepting again after running out of file descriptors, without spinning.
constexpr auto kAcceptRetry = 100ms;

// No certificate file means plain HTTP: the empty optional later becomes a null TLS pointer for
// the sessions.
std::optional<asio::ssl::context> makeTls(const ServerSettings& settings) {
    if (settings.certFile.empty()) return std::nullopt;
    asio::ssl::context tls(asio::ssl::context::tls_server);
    // With these versions switched off, TLS 1.2 and newer remain.
    tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                    asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    boost::system::error_code ec;
    tls.use_certificate_chain_file(settings.certFile, ec);
    if (!ec) tls.use_private_key_file(settings.keyFile, asio::ssl::context::pem, ec);
    // Two files can each load well and still not belong together, so the pair is checked here, and
    // a mismatch stops the start instead of failing in handshakes.
    if (ec || SSL_CTX_check_private_key(tls.native_handle()) != 1)
        throw std::runtime_error("cannot use TLS certificate " + settings.certFile + " with key " +
                                 settings.keyFile);
    return tls;
}

// At most one line a second for refusals a client can cause at will.
class RateLimitedLog {
public:
    // Lines inside the second are dropped, not queued: of lines at 10.0, 10.4 and 11.1 s the first
    // and third are written. When several threads pass the time test together, the exchange lets
    // one of them win and the others stay silent.
    void warning(const std::string& line) {
        auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        auto last = last_.load();
        if (now - last < std::chrono::steady_clock::duration(1s).count()) return;
        if (last_.compare_exchange_strong(last, now)) engine::Log::warning(line);
    }

private:
    std::atomic<std::chrono::steady_clock::rep> last_{0};
};

}  // namespace

struct HttpFrontend::Impl {
    // Members are built in the order they are declared, so `shared` can refer to the router,
    // registry and flag before it. The acceptor sits on a strand because its operations must not
    // overlap, and the retry timer borrows the same executor.
    Impl(const ServerSettings& s, Storage& storage, ContentLibrary& content)
        : settings(s),
          router(s, storage, content),
          gate(static_cast<std::size_t>(s.connectionsPerAddress),
               static_cast<std::size_t>(s.maxConnections)),
          tls(makeTls(s)),
          shared{router,
                 registry,
                 stopping,
                 SessionTimes{std::chrono::seconds(s.headerTimeoutSeconds),
                              std::chrono::seconds(s.keepAliveTimeoutSeconds),
                              std::chrono::seconds(s.bodyTimeoutSeconds), kWriteStall},
                 s.bodyLimit,
                 static_cast<std::size_t>(s.keepAliveMaxCount)},
          io(s.threads),
          acceptor(asio::make_strand(io)),
          acceptRetry(acceptor.get_executor()) {
        router.metrics().setOpenConnections([this] { return registry.size(); });
    }

    // Keeps one accept outstanding: the handler ends by calling this again, or by arming the timer
    // that does. When stopping it does neither, and the loop ends.
    void accept() {
        acceptor.async_accept(asio::make_strand(io), [this](boost::system::error_code ec,
                                                            tcp::socket socket) {
            if (stopping || ec == asio::error::operation_aborted) return;
            if (ec) {
                refusals.warning("accept failed, retrying: " + ec.message());
                acceptRetry.expires_after(kAcceptRetry);
                acceptRetry.async_wait([this](boost::system::error_code waited) {
                    if (!waited && !stopping) accept();
                });
                return;
            }
            admit(std::move(socket));
            // Take what else is waiting now: one connection per turn of a busy event loop
            // leaves a burst of clients in the backlog for seconds.
            for (int i = 0; i < kAcceptBurst && !stopping; ++i) {
                // Each connection gets a strand of its own, so its handlers do not overlap while
                // different connections run in parallel.
                tcp::socket next(asio::make_strand(io));
                boost::system::error_code pending;
                // Returns at once with an error when nobody is waiting, because bind made the
                // acceptor non-blocking; otherwise it would hold up the worker. Lasting errors
                // show up again in the next async accept, which reports them.
                acceptor.accept(next, pending);
                if (pending) break;
                admit(std::move(next));
            }
            accept();
        });
    }

    void admit(tcp::socket socket) {
        boost::system::error_code ec;
        auto remote = socket.remote_endpoint(ec);
        // The peer may already be gone. Without an address it cannot be counted, so the socket is
        // dropped and closed by its destructor.
        if (ec) return;
        std::string address = remote.address().to_string();
        auto ticket = gate.enter(address);
        if (!ticket) {
            refusals.warning("connection from " + logText(address) +
                             " refused: too many open connections");
            socket.close(ec);
            return;
        }
        // Sends small replies without waiting to fill a packet. A failure only costs speed, so the
        // error is ignored.
        socket.set_option(tcp::no_delay(true), ec);
        // The ticket moves into the session with the socket. The TLS context stays here and is
        // lent as a pointer, so it has to outlive the sessions.
        startSession(std::move(socket), std::move(ticket), tls ? &*tls : nullptr, shared);
    }

    // Waits until every connection has closed or `bound` has passed; true when all closed.
    bool waitForConnections(std::chrono::steady_clock::duration bound) {
        auto deadline = std::chrono::steady_clock::now() + bound;
        // Polls every 5 ms and blocks the caller, while the workers go on finishing the
        // connections.
        while (registry.size() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return registry.size() == 0;
    }

    ServerSettings settings;
    HttpRouter router;
    ConnectionGate gate;
    ConnectionRegistry registry;
    std::atomic<bool> stopping{false};
    // Set as the last step of a successful bind; serve refuses to run without it.
    std::atomic<bool> bound{false};
    RateLimitedLog refusals;
    std::optional<asio::ssl::context> tls;
    SessionShared shared;
    // Last, so that it goes first: pending handlers hold connections that use the above.
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
};

HttpFrontend::HttpFrontend(const ServerSettings& settings, Storage& storage,
                           ContentLibrary& content)
    : impl_(std::make_unique<Impl>(settings, storage, content)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::bind() {
    try {
        tcp::resolver resolver(impl_->io);
        auto endpoints = resolver.resolve(impl_->settings.bindAddress,
                                          std::to_string(impl_->settings.port),
                                          tcp::resolver::passive | tcp::resolver::numeric_service);
        // Only the first resolved address is used, so a name with several addresses is not bound
        // on all of them.
        tcp::endpoint endpoint = *endpoints.begin();
        auto& acceptor = impl_->acceptor;
        acceptor.open(endpoint.protocol());
        // Has to precede the bind. It lets a restarted server take the port while old connections
        // still linger in TIME_WAIT.
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(kListenBacklog);
        acceptor.non_blocking(true);
        impl_->bound = true;
        // Asks the socket instead of the settings, since port 0 leaves the choice to the system.
        return acceptor.local_endpoint().port();
    } catch (const boost::system::system_error& e) {
        engine::Log::error("cannot bind " + impl_->settings.bindAddress + ":" +
                           std::to_string(impl_->settings.port) + ": " + e.what());
        return -1;
    }
}

bool HttpFrontend::serve() {
    if (!impl_->bound) return false;
    // Posted, so the first accept already runs on the acceptor's strand, once a thread enters
    // run().
    asio::post(impl_->acceptor.get_executor(), [this] { impl_->accept(); });
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread is a worker too: with threads = 4, three are created
    // here.
    for (int i = 1; i < impl_->settings.threads; ++i)
        workers.emplace_back([this] { impl_->io.run(); });
    impl_->io.run();
    for (auto& worker : workers) worker.join();
    return true;
}

void HttpFrontend::stop() {
    Impl& impl = *impl_;
    // The first caller does the work; later calls return at once without waiting for it to finish.
    if (impl.stopping.exchange(true)) return;
    // The acceptor and timer may be in use on a worker, so they are closed on their own strand and
    // not from this thread.
    asio::post(impl.acceptor.get_executor(), [&impl] {
        boost::system::error_code ec;
        impl.acceptor.close(ec);
        impl.acceptRetry.cancel();
    });
    impl.registry.shutdownAll(false);
    if (!impl.waitForConnections(kStopDrain)) {
        engine::Log::warning("stop: closing " + std::to_string(impl.registry.size()) +
                             " connections still open");
        impl.registry.shutdownAll(true);
        impl.waitForConnections(kStopForce);
    }
    // Nothing is left that should keep a worker; a handler stuck in the database still returns
    // to its worker before `serve` does.
    impl.io.stop();
}

}  // namespace vorn::server
