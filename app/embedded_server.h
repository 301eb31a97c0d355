#pragma once
// The local backend the game starts when no backend address is configured: a vorn-server
// child process on a free loopback port, ready once its health check answers, stopped with
// SIGTERM (and a bounded wait) when the game quits. It runs in a process group of its own,
// so a Ctrl-C reaches only the game, and it is sent SIGTERM if the game dies first.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Settings;
}

namespace vorn {

class EmbeddedServer {
public:
    struct Options {
        std::filesystem::path program;
        std::filesystem::path database;
        std::filesystem::path contentDir;  // empty: the server's default
        std::vector<std::string> extraArguments;
        int startSeconds = 15;  // how long start-up and the health check may take
    };

    // Null, with an error line saying why, when the program does not start, does not say
    // where it listens or does not pass its health check in time.
    static std::unique_ptr<EmbeddedServer> start(const Options& options);
    ~EmbeddedServer();  // stops it
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/".
    std::string baseUrl() const;
    pid_t pid() const { return pid_; }

    // SIGTERM, then up to `graceSeconds` for the exit, then SIGKILL. The exit code, or -1
    // when it had to be killed or was already stopped.
    int stop(int graceSeconds = 10);

    // The setting "backend.serverProgram" when set, else "vorn-server" beside the game's own
    // program or in the build tree's server folder next to it; empty when none exists.
    static std::filesystem::path findProgram(const engine::Settings& settings, const std::filesystem::path& gameProgram);

private:
    EmbeddedServer() = default;
    bool waitUntilHealthy(int seconds) const;

    pid_t pid_ = -1;
    int port_ = 0;
    std::thread outputReader_;
};

}  // namespace vorn
