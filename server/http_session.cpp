/*
 * Runs each client connection as a chain of asynchronous steps: an optional handshake, then
 * header, body, reply, and back to the header while the connection is kept alive. Each step's
 * handler holds a shared pointer to its session, so a session lives as long as an operation is
 * pending and removes itself from the registry when destroyed. The registry holds only weak
 * pointers, through which a stop reaches sessions from another thread. Session state has no lock:
 * it relies on handlers and the dispatched shutdown running on the socket's one executor. Requests
 * refused before being fully read end in a short drain instead of another round.
 */
#include "server/http_session.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "server/form_fields.h"
#include "server/reply_body.h"

namespace vorn::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::size_t ConnectionRegistry::add(std::weak_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    std::size_t id = next_++;
    open_.emplace(id, std::move(connection));
    return id;
}

void ConnectionRegistry::remove(std::size_t id) {
    std::lock_guard lock(mutex_);
    open_.erase(id);
}

// Strong pointers are collected under the lock but used and released after it. Releasing the last
// one runs the session's destructor, which calls remove() and would deadlock on this non-recursive
// mutex.
void ConnectionRegistry::shutdownAll(bool now) {
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, weak] : open_)
            if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
    for (auto& connection : open) connection->shutdown(now);
}

std::size_t ConnectionRegistry::size() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

namespace {

// Lingering after an answer sent before the whole request was read, so the client sees the
// answer instead of a reset; bounded in time and bytes.
constexpr auto kLinger = std::chrono::seconds(1);
constexpr std::size_t kLingerBytes = 1024 * 1024;

template <class Stream>
class Session final : public Connection, public std::enable_shared_from_this<Session<Stream>> {
public:
    // Selects the handshake branch at compile time, because a plain tcp_stream has no
    // async_handshake to call.
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    Session(Stream stream, std::unique_ptr<ConnectionGate::Ticket> ticket, SessionShared& shared)
        : stream_(std::move(stream)), ticket_(std::move(ticket)), shared_(shared) {}

    ~Session() override { shared_.registry.remove(id_); }

    void start() {
        // Registering comes before reading the stop flag, so a stop that sets the flag before
        // walking the registry catches this session one way or the other.
        id_ = shared_.registry.add(this->weak_from_this());
        if (shared_.stopping) return close();
        if constexpr (kTls) {
            lowest().expires_after(shared_.times.firstHeaders);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (ec) return self->close();
                                        self->readHeader();
                                    });
        } else {
            readHeader();
        }
    }

    void shutdown(bool now) override {
        // The caller may be on any thread, so the work moves to the stream's executor, where the
        // handlers touch the same fields.
        asio::dispatch(lowest().get_executor(), [self = this->shared_from_this(), now] {
            self->stopRequested_ = true;
            if (now) return self->close();
            // The read under way may already hold bytes that the socket no longer shows: it
            // is cancelled rather than closed, so such a request still gets its answer.
            if (self->state_ == State::Waiting && self->idle()) self->lowest().cancel();
        });
    }

private:
    // A gentle stop interrupts only Waiting, which as the initial value also covers the TLS
    // handshake. Reading and Writing run on to the end of their reply.
    enum class State { Waiting, Reading, Writing, Closed };

    beast::tcp_stream& lowest() { return beast::get_lowest_layer(stream_); }

    // Nothing of a next request has arrived, not even in the socket's queue.
    bool idle() {
        beast::error_code ec;
        return buffer_.size() == 0 && (!parser_ || !parser_->got_some()) &&
               lowest().socket().available(ec) == 0;
    }

    bool stopping() const { return stopRequested_ || shared_.stopping; }

    void readHeader() {
        state_ = State::Waiting;
        // A parser serves a single message, so every request gets a new one. buffer_ is kept,
        // since it may already hold the start of a pipelined request.
        parser_.emplace();
        // The route's limit is known only once the headers are in.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        // A TLS connection's first deadline, set before its handshake, covers the headers too.
        if (served_ > 0)
            lowest().expires_after(shared_.times.nextHeaders);
        else if (!kTls)
            lowest().expires_after(shared_.times.firstHeaders);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](beast::error_code ec,
                                                                  std::size_t) {
                                    self->onHeader(ec);
                                });
    }

    void onHeader(beast::error_code ec) {
        if (ec) {
            // A client that sent part of a request and then garbage hears why; one that went
            // away, was too slow or sent nothing is closed without a word.
            bool spoke = parser_->got_some() && ec != beast::error::timeout &&
                         ec != asio::error::operation_aborted && ec != asio::error::eof &&
                         ec != http::error::end_of_stream && ec != asio::error::connection_reset;
            if (!spoke || state_ == State::Closed) return close();
            // The headers never completed, so no route or body limit applies and the reply falls
            // back to HTTP/1.1 in send().
            int status = ec == http::error::header_limit ? 431 : 400;
            return send(plainReply(status), false, false);
        }
        state_ = State::Reading;
        auto& request = parser_->get();
        std::string_view target(request.target().data(), request.target().size());
        // Without a '?', find gives npos and the whole target is kept; "/a?b=1" gives "/a".
        path_ = percentDecoded(target.substr(0, target.find('?')), false);
        std::string method(request.method_string());
        std::size_t limit = std::min(shared_.router.bodyLimit(method, path_), shared_.bodyLimit);
        // A declared length over the limit is refused before any body is read: with a limit of
        // 1000, 1001 is refused and 1000 goes on. A chunked body declares none, so the parser
        // enforces the limit while reading and onBody() sends the refusal.
        auto declared = parser_->content_length();
        if (declared && *declared > limit) return send(tooLarge(), false, false);
        parser_->body_limit(limit);

        auto expect = request[http::field::expect];
        // Such a client may hold its body back until told to go on. Asking after the length check
        // means a body already known to be too large is not invited.
        if (beast::iequals(expect, "100-continue")) {
            // Static because async_write does not copy the bytes, which must outlive this call.
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            lowest().expires_after(shared_.times.writeStall);
            return asio::async_write(stream_, asio::buffer(kContinue),
                                     [self = this->shared_from_this()](beast::error_code ec,
                                                                       std::size_t) {
                                         if (ec) return self->close();
                                         self->readBody();
                                     });
        }
        readBody();
    }

    void readBody() {
        lowest().expires_after(shared_.times.body);
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->onBody(ec);
                         });
    }

    void onBody(beast::error_code ec) {
        if (ec == http::error::body_limit) return send(tooLarge(), false, false);
        // The body broke off, timed out or was malformed, so the connection closes without a
        // reply.
        if (ec) return close();
        auto& request = parser_->get();
        RouteRequest route;
        route.method = std::string(request.method_string());
        route.path = path_;
        route.contentType = std::string(request[http::field::content_type]);
        route.range = std::string(request[http::field::range]);
        route.requestId = std::string(request["X-Request-Id"]);
        // Only the body is moved out; send() still reads the method and version from this parser.
        route.body = std::move(request.body());
        ++served_;
        // served_ already counts this request, so with a maximum of 100 the hundredth reply
        // announces the close.
        bool keepAlive = request.keep_alive() && served_ < shared_.keepAliveMaxCount;
        send(shared_.router.answer(route), keepAlive, true);
    }

    HttpReply tooLarge() {
        auto id = parser_->get()["X-Request-Id"];
        return shared_.router.bodyTooLarge(path_, std::string_view(id.data(), id.size()));
    }

    static HttpReply plainReply(int status) {
        HttpReply reply;
        reply.status = status;
        reply.text = "error " + std::to_string(status);
        return reply;
    }

    // `whole`: the request was read to its end, so the connection can carry another one.
    void send(HttpReply reply, bool keepAlive, bool whole) {
        // A shutdown can close the session after a read has finished but before its handler runs;
        // the reply is then dropped.
        if (state_ == State::Closed) return;
        state_ = State::Writing;
        keepAlive = keepAlive && whole && !stopping();
        unreadRequest_ = !whole;
        unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
        response_.emplace(static_cast<http::status>(reply.status), version);
        auto& response = *response_;
        response.set(http::field::server, "vorn-server");
        response.set(http::field::content_type, reply.contentType);
        // These come after the defaults, and set() replaces, so a reply's own header of the same
        // name wins.
        for (const auto& [name, value] : reply.headers) response.set(name, value);
        if (reply.file) {
            beast::error_code ec;
            response.body().file.open(reply.file->path.c_str(), beast::file_mode::scan, ec);
            // A file that cannot be opened turns the prepared reply into a 404, and the range
            // header goes because it described the file's bytes.
            if (ec) {
                response.result(http::status::not_found);
                response.set(http::field::content_type, "text/plain");
                response.erase(http::field::content_range);
                response.body().text = "not found";
            } else {
                response.body().fromFile = true;
                response.body().offset = reply.file->offset;
                response.body().length = reply.file->length;
            }
        } else {
            response.body().text = std::move(reply.text);
        }
        response.keep_alive(keepAlive);
        // Derives the framing headers from the body, so it must follow filling the body and come
        // before a HEAD reply's body is emptied.
        response.prepare_payload();
        // A HEAD answer tells the length of the body it leaves out.
        if (parser_ && parser_->is_header_done() && parser_->get().method() == http::verb::head)
            response.body() = ReplyBody::value_type{};
        // The serializer refers to *response_ without copying it, so the response must stay in
        // place until the serializer is gone.
        serializer_.emplace(response);
        writeSome();
    }

    void writeSome() {
        // The deadline is renewed for every piece, so a long download may take any time as long as
        // each piece makes progress within writeStall.
        lowest().expires_after(shared_.times.writeStall);
        http::async_write_some(stream_, *serializer_,
                               [self = this->shared_from_this()](beast::error_code ec,
                                                                 std::size_t) {
                                   self->onWrite(ec);
                               });
    }

    void onWrite(beast::error_code ec) {
        if (ec) return close();
        if (!serializer_->is_done()) return writeSome();
        // Read before the reset below destroys the response that holds it.
        bool keepAlive = response_->keep_alive();
        serializer_.reset();
        response_.reset();
        if (unreadRequest_) return linger();
        if (!keepAlive) return close();
        // The reply kept the connection open, so a next request may already be on its way:
        // a stop closes the connection only if nothing of it has arrived.
        parser_.reset();
        if (stopping() && idle()) return close();
        // Also reached during a stop when bytes of a next request have arrived. That request is
        // answered, and send() then refuses keep-alive because stopping() is true.
        readHeader();
    }

    // Ends the sending side first so the client sees the reply is complete, then discards what it
    // still sends. The deadline is set once and drain() does not renew it, so kLinger bounds all
    // the reads together. Under TLS this works below the encryption, and the bytes are dropped
    // undecrypted.
    void linger() {
        beast::error_code ec;
        lowest().socket().shutdown(tcp::socket::shutdown_send, ec);
        lowest().expires_after(kLinger);
        drain();
    }

    void drain() {
        lowest().async_read_some(
            asio::buffer(discard_), [self = this->shared_from_this()](beast::error_code ec,
                                                                      std::size_t got) {
                self->drained_ += got;
                if (ec || self->drained_ > kLingerBytes) return self->close();
                self->drain();
            });
    }

    // May be reached repeatedly. Closing the socket makes a pending operation finish with an
    // error, and its handler then finds the state already Closed.
    void close() {
        if (state_ == State::Closed) return;
        state_ = State::Closed;
        lowest().close();
    }

    Stream stream_;
    // Held for the whole life of the session and released with it.
    std::unique_ptr<ConnectionGate::Ticket> ticket_;
    // Held by reference, so it must outlive every session, including the destructor's call to the
    // registry.
    SessionShared& shared_;
    std::size_t id_ = 0;
    State state_ = State::Waiting;
    bool stopRequested_ = false;
    bool unreadRequest_ = false;
    // Requests read in full on this connection; above zero it also selects the nextHeaders
    // deadline.
    std::size_t served_ = 0;
    std::size_t drained_ = 0;
    // Set in onHeader() and reused for the route and for the refusal of a large body.
    std::string path_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<ReplyBody>> response_;
    std::optional<http::response_serializer<ReplyBody>> serializer_;
    std::array<char, 16 * 1024> discard_;
};

}  // namespace

// The session must be owned by a shared_ptr before start(), which takes weak and shared pointers
// to itself. The temporary pointer here then goes away, and the pending operation's handler keeps
// the session alive.
void startSession(tcp::socket socket, std::unique_ptr<ConnectionGate::Ticket> ticket,
                  asio::ssl::context* tls, SessionShared& shared) {
    if (tls) {
        std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
            beast::ssl_stream<beast::tcp_stream>(std::move(socket), *tls), std::move(ticket), shared)
            ->start();
    } else {
        std::make_shared<Session<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)),
                                                     std::move(ticket), shared)
            ->start();
    }
}

}  // namespace vorn::server
