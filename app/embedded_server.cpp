/*
 * Runs vorn-server as a child process and owns it from fork until it is reaped. The child's output
 * goes through a pipe to a reader thread, which logs it and picks out the port; start waits for
 * that port, then polls the health address before it hands the server out. When a step after the
 * fork fails, start returns null and the destructor stops whatever was started. stop ends the
 * child first and joins the reader second, because the reader finishes when the pipe closes.
 */
#include "app/embedded_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <regex>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/net/http_client.h"
#include "engine/platform/settings.h"

extern char** environ;

namespace vorn {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the output reader learns, shared with the thread that waits for it.
struct StartState {
    // Guards port and closed, which the reader thread writes while start waits on them.
    std::mutex mutex;
    std::condition_variable changed;
    // 0 means not announced yet.
    int port = 0;
    // Set at the end of the output, so start can give up at once on a child that exits early
    // instead of waiting out the deadline.
    bool closed = false;
};

// Forwards the server's lines to our log and picks out the port it listens on.
void readOutput(int fd, std::shared_ptr<StartState> state) {
    static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
    std::string pending;
    char buffer[4096];
    auto takeLine = [&](const std::string& line) {
        engine::Log::info("vorn-server: " + line);
        std::smatch match;
        if (std::regex_search(line, match, listening)) {
            std::lock_guard lock(state->mutex);
            // The first port announced stays; later matches are only logged.
            if (state->port == 0) state->port = std::stoi(match[1]);
            state->changed.notify_all();
        }
    };
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            takeLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    // A last line without a newline still counts, and it is taken before `closed` is set, so a
    // waiter that sees `closed` also sees its port.
    if (!pending.empty()) takeLine(pending);
    close(fd);
    std::lock_guard lock(state->mutex);
    state->closed = true;
    state->changed.notify_all();
}

}  // namespace

std::unique_ptr<EmbeddedServer> EmbeddedServer::start(const Options& options) {
    if (options.program.empty() || !fs::exists(options.program)) {
        engine::Log::error("vorn-server program not found: " + options.program.string());
        return nullptr;
    }
    // With port 0 the real port is not known here, which is why it is read from the output.
    std::vector<std::string> args = {options.program.string(), "--port", "0", "--db", options.database.string()};
    if (!options.contentDir.empty()) {
        args.push_back("--content");
        args.push_back(options.contentDir.string());
    }
    args.insert(args.end(), options.extraArguments.begin(), options.extraArguments.end());
    // These pointers lead into the strings of `args`, which must not change from here to the exec.
    // The array is built before the fork because the child may not allocate.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec removes both pipe ends from the child at exec, while the copies dup2 makes do
    // not inherit the flag and stay open as its output.
    if (pipe2(out, O_CLOEXEC) != 0) {
        engine::Log::error("cannot start vorn-server: no pipe");
        return nullptr;
    }
    std::unique_ptr<EmbeddedServer> server(new EmbeddedServer());
    const pid_t parent = getpid();
    server->pid_ = fork();
    // Saved at once, since the close below may overwrite errno.
    const int forkError = errno;
    if (server->pid_ == 0) {
        // Only async-signal-safe calls until exec. A group of its own keeps the terminal's
        // Ctrl-C for the game, which then stops the server itself; a game that dies takes
        // the server with it.
        setpgid(0, 0);
        // Linux ties this signal to the thread that forked, so start must be called on a thread
        // that lives as long as the server is needed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The game may die between the fork and the prctl, and then no signal would come; a
        // changed parent id reveals it.
        if (getppid() != parent) _exit(1);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        execve(argv[0], argv.data(), environ);
        // Reached only when the exec fails; _exit leaves the exit handlers and buffers copied from
        // the game alone.
        _exit(127);
    }
    // While the game held this write end open, the reader would not see the end of the output even
    // after the child is gone.
    close(out[1]);
    if (server->pid_ < 0) {
        close(out[0]);
        server->pid_ = -1;
        engine::Log::error("cannot start vorn-server " + options.program.string() + ": " + std::strerror(forkError));
        return nullptr;
    }

    auto state = std::make_shared<StartState>();
    server->outputReader_ = std::thread(readOutput, out[0], state);
    const auto deadline = Clock::now() + std::chrono::seconds(options.startSeconds);
    {
        std::unique_lock lock(state->mutex);
        state->changed.wait_until(lock, deadline, [&] { return state->port != 0 || state->closed; });
        server->port_ = state->port;
    }
    if (server->port_ == 0) {
        engine::Log::error("vorn-server did not say where it listens (see its lines above)");
        return nullptr;
    }
    // The health check gets what is left of the same time budget, in whole seconds and at least 1:
    // with 10 seconds allowed and the port known after 3.4, it gets 6.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now()).count();
    if (!server->waitUntilHealthy(static_cast<int>(std::max<long long>(left, 1)))) {
        engine::Log::error("vorn-server on port " + std::to_string(server->port_) + " failed its health check");
        return nullptr;
    }
    engine::Log::info("embedded backend at " + server->baseUrl());
    return server;
}

EmbeddedServer::~EmbeddedServer() { stop(); }

std::string EmbeddedServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

bool EmbeddedServer::waitUntilHealthy(int seconds) const {
    // A queue of its own: nothing else of the game runs while we wait here.
    engine::MainThreadQueue queue;
    engine::HttpOptions options;
    options.connectTimeoutSeconds = 2;
    options.readTimeoutSeconds = 2;
    options.workerThreads = 1;
    engine::HttpClient client(options, queue);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        bool done = false;
        bool healthy = false;
        // The callback writes to locals by reference, so the loop below has to run until it has
        // been called. The deadline is checked between requests, and the two-second timeouts bound
        // each one.
        client.get(baseUrl() + "health", [&](const engine::HttpResult& result) {
            done = true;
            healthy = result.ok() && result.status == 200;
        });
        while (!done) {
            queue.drain();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (healthy) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Returns the child's exit code, or -1 when there was no child, a signal ended it or it had to be
// killed. A second call finds pid_ reset and also returns -1.
int EmbeddedServer::stop(int graceSeconds) {
    int code = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(graceSeconds);
        int status = 0;
        pid_t done = 0;
        // With WNOHANG, 0 means the child is still running.
        while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == pid_) {
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else {
            engine::Log::warning("vorn-server did not stop in " + std::to_string(graceSeconds) + " s; killed");
            kill(pid_, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends, and it reaps the child so
            // that no zombie stays behind.
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    // Joining before the child has ended would block on its open pipe; not joining at all would
    // terminate the program when the thread object is destroyed.
    if (outputReader_.joinable()) outputReader_.join();
    return code;
}

fs::path EmbeddedServer::findProgram(const engine::Settings& settings, const fs::path& gameProgram) {
    const std::string configured = settings.getString("backend.serverProgram");
    // A configured path is returned unchecked; start reports it when the file does not exist.
    if (!configured.empty()) return configured;
    const fs::path dir = gameProgram.parent_path();
    for (const fs::path& candidate : {dir / "vorn-server", dir / ".." / "server" / "vorn-server"}) {
        // With an error code, a path that cannot be read counts as not found instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal();
    }
    return {};
}

}  // namespace vorn
