/*
 * Runs the server as a child process and talks to it over loopback. The constructor forks and
 * executes the program with its output on a pipe; a reader thread splits that output into lines,
 * and the constructor takes the port from one of them. The log lines and the closed flag are
 * shared between threads under logMutex_, with logChanged_ waking the waiters. Requests go either
 * through an HTTP client, with the body encrypted and the reply decrypted, or as raw bytes on a
 * socket whose replies are cut out of a buffer. Waits for log lines, exit and raw replies are
 * limited to ten seconds.
 */
#include "server_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <stdexcept>

#include <httplib.h>

#include "base/encryption.h"

namespace vorn::server::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TempDir::TempDir() {
    // The process id and a random number together keep folders of tests running at the same time
    // apart.
    std::random_device random;
    path_ = fs::temp_directory_path() / ("vorn-server-test-" + std::to_string(getpid()) + "-" +
                                         std::to_string(random()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void writeContent(const fs::path& dir, int dataVersion, int mapVersion, int langVersion) {
    fs::create_directories(dir);
    auto write = [&](const char* name, const Document& document) {
        // The temporary stream closes at the end of the statement, so each file is complete on
        // disk when writeContent() returns.
        std::ofstream(dir / name) << document.dump();
    };
    write("ContentsData.json",
          Document{{"version", dataVersion}, {"commonParams", {{"startGold", 25}}}});
    write("Map.json", Document{{"version", mapVersion}, {"cities", Document::array({"Ankara"})}});
    write("Lang.json", Document{{"version", langVersion}, {"OK", {{"tr", "Tamam"}, {"en", "OK"}}}});
}

ServerProcess::ServerProcess(const fs::path& dir, std::vector<std::string> extra) {
    // Content that a test has already written is kept; only a missing folder gets the default
    // documents.
    if (!fs::exists(dir / "content")) writeContent(dir / "content", 1, 1, 1);
    std::vector<std::string> args = {VORN_SERVER_PROGRAM, "--port", "0", "--db",
                                     (dir / "server.db").string(), "--content",
                                     (dir / "content").string(), "--threads", "4"};
    // The extra arguments follow the defaults, so a test can repeat an option: the pool test's
    // "--threads 3" comes after "--threads 4" and relies on the later value.
    args.insert(args.end(), extra.begin(), extra.end());

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        // After dup2() the child needs the pipe only as stdout and stderr. With no stray copies
        // left, the pipe closes when the child exits.
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        // These pointers refer to the strings in args, which stay alive until execv() replaces the
        // process.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv() fails. _exit() skips the exit handlers and stream buffers
        // inherited from the test program, which are the parent's to run and flush.
        _exit(127);
    }
    // While the parent held this write end, read() would never report the end of output and the
    // reader thread could not finish.
    close(out[1]);
    logReader_ = std::thread([this, fd = out[0]] { readLog(fd); });

    std::unique_lock lock(logMutex_);
    static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
    logChanged_.wait_for(lock, 10s, [&] {
        for (const auto& line : logLines_) {
            std::smatch match;
            if (std::regex_search(line, match, listening)) {
                port_ = std::stoi(match[1]);
                return true;
            }
        }
        // A closed log means the child's output has ended, so a failed start stops the wait at
        // once instead of after ten seconds.
        return logClosed_;
    });
    // Released before the join below: readLog() takes the same mutex to store lines and to set
    // logClosed_, so joining with it held would deadlock.
    lock.unlock();
    if (port_ == 0) {
        // The destructor does not run for a throwing constructor: clean up here.
        kill(pid_, SIGKILL);
        waitForExit();
        logReader_.join();
        throw std::runtime_error("vorn-server did not start");
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0 && !exited_) {
        // Killing the child also closes its end of the pipe, which ends readLog() and lets the
        // join return.
        kill(pid_, SIGKILL);
        waitForExit();
    }
    if (logReader_.joinable()) logReader_.join();
}

void ServerProcess::readLog(int fd) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        // Locked only after read() has returned, so waiting for output never blocks the threads
        // that search the log.
        std::lock_guard lock(logMutex_);
        while ((end = pending.find('\n')) != std::string::npos) {
            logLines_.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        if (!pending.empty()) logLines_.push_back(pending), pending.clear();
        logChanged_.notify_all();
    }
    close(fd);
    std::lock_guard lock(logMutex_);
    logClosed_ = true;
    logChanged_.notify_all();
}

void ServerProcess::clearLog() {
    std::lock_guard lock(logMutex_);
    logLines_.clear();
}

bool ServerProcess::waitForLog(const std::string& fragment) {
    std::unique_lock lock(logMutex_);
    // The predicate is checked before the first wait, so a line stored earlier counts too. Call
    // clearLog() before the action whose line is wanted.
    return logChanged_.wait_for(lock, 10s, [&] {
        for (const auto& line : logLines_)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    });
}

void ServerProcess::signal(int signal) const { kill(pid_, signal); }

int ServerProcess::waitForExit() {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // WNOHANG returns at once while the child still runs, which is what allows the deadline; a
        // plain waitpid() could block without limit.
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            // A child ended by a signal has no exit code and gives -1, the same value as a
            // timeout; exited_ is set only in the first case.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            exited_ = true;
            return exitCode_;
        }
        std::this_thread::sleep_for(10ms);
    }
    return -1;
}

// The three post methods form a chain: this one encrypts the JSON, postData() wraps any string as
// the data field, and postForm() sends any body. A test enters at the level where it wants to send
// something malformed.
Reply ServerProcess::post(const std::string& file, const Document& request) const {
    return postData(file, Encryption::Encrypt(request.dump()));
}

Reply ServerProcess::postData(const std::string& file, const std::string& dataField) const {
    // Characters such as '&' and '+' have a meaning of their own in a form body, so the field is
    // percent-encoded.
    return postForm(file, "data=" + httplib::detail::encode_query_param(dataField));
}

Reply ServerProcess::postForm(const std::string& file, const std::string& formBody) const {
    // A client per call leaves no shared connection state, so several threads can post through one
    // ServerProcess.
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    auto result = client.Post(("/" + file).c_str(), formBody, "application/x-www-form-urlencoded");
    Reply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    std::string text = Encryption::Decrypt(result->body);
    // Parsing with exceptions off turns malformed JSON into a discarded value instead of throwing;
    // an empty decryption leaves the document null.
    if (!text.empty()) reply.document = Document::parse(text, nullptr, false);
    return reply;
}

namespace {

int connectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        throw std::runtime_error("cannot connect to the test server");
    }
    return fd;
}

}  // namespace

RawConnection::RawConnection(int port) : fd_(connectLoopback(port)) {}

RawConnection::~RawConnection() { close(fd_); }

// Loops because ::send() may accept only part of the bytes. MSG_NOSIGNAL turns a connection closed
// by the server into an exception here, where SIGPIPE would end the whole test program.
void RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("send failed");
        sent += static_cast<std::size_t>(n);
    }
}

RawReply RawConnection::readReply(bool headersOnly) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    RawReply reply;
    for (;;) {
        std::size_t headerEnd = buffer_.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            std::string headers = buffer_.substr(0, headerEnd);
            std::smatch match;
            std::size_t length = 0;
            static const std::regex contentLength(R"(Content-Length:\s*(\d+))", std::regex::icase);
            // The answer to a HEAD request may announce a length without sending a body. Leaving
            // length at 0 then avoids waiting for bytes that never come.
            if (std::regex_search(headers, match, contentLength) && !headersOnly)
                length = std::stoul(match[1]);
            // For "HTTP/1.1 200 OK" with "Content-Length: 5" the headers take 34 bytes, so the
            // reply is complete at 34 + 4 + 5 = 43.
            if (buffer_.size() >= headerEnd + 4 + length) {
                // The status code follows the nine characters of "HTTP/1.1 ".
                reply.status = std::stoi(headers.substr(9, 3));
                reply.headers = headers;
                reply.body = buffer_.substr(headerEnd + 4, length);
                // Only this reply is removed. Bytes of a following one stay in buffer_ for the
                // next call.
                buffer_.erase(0, headerEnd + 4 + length);
                return reply;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Timeout, close and error all return the reply with status 0. Stopping here also keeps a
        // negative timeout from poll(), which would wait without end.
        if (left.count() <= 0) return reply;
        pollfd poller{fd_, POLLIN, 0};
        if (poll(&poller, 1, static_cast<int>(left.count())) <= 0) return reply;
        char chunk[8192];
        ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
        if (got <= 0) return reply;
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

RawReply rawRequest(int port, const std::string& request) {
    RawConnection connection(port);
    connection.send(request);
    return connection.readReply();
}

}  // namespace vorn::server::testing
