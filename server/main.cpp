// vorn-server: the game's backend. Settings from the command line and a settings file,
// SQLite or PostgreSQL storage, content documents from a folder; stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "base/encryption.h"
#include "engine/core/log.h"
#include "server/content_library.h"
#include "server/http_frontend.h"
#include "server/server_settings.h"
#include "server/storage_factory.h"

namespace {

using namespace vorn::server;

// Signals are taken by one thread with sigwait, so handlers never run inside the server.
sigset_t watchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// Every open connection is a descriptor; the usual soft limit of 1024 is far below what the
// connection caps allow.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int run(const ServerSettings& given) {
    ServerSettings settings = given;
    auto contentDir = resolveContentDir(settings);
    if (!contentDir) {
        engine::Log::error("no content folder: pass --content DIR (with ContentsData.json, "
                           "Map.json and Lang.json)");
        return 2;
    }
    if (settings.songsDir.empty()) {
        std::error_code ec;
        auto songs = std::filesystem::path(*contentDir) / "mp3";
        if (std::filesystem::is_directory(songs, ec)) settings.songsDir = songs.string();
    }
    if (!settings.prmKey.empty() || !settings.prmIv.empty()) {
        std::string key = settings.prmKey.empty() ? vorn::Encryption::prm_key : settings.prmKey;
        std::string iv = settings.prmIv.empty() ? vorn::Encryption::prm_iv : settings.prmIv;
        if (!vorn::Encryption::configure(key, iv)) {
            engine::Log::error("prm_key and prm_iv must each be Base64 of 32 bytes");
            return 2;
        }
    }

    raiseDescriptorLimit();
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<HttpFrontend> frontend;
    try {
        content = std::make_unique<ContentLibrary>(*contentDir);
        storage = openStorage(settings);
        frontend = std::make_unique<HttpFrontend>(settings, *storage, *content);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("cannot start: ") + e.what());
        return 2;
    }

    int port = frontend->bind();
    if (port <= 0) {
        engine::Log::error("cannot listen on " + settings.bindAddress + ":" +
                           std::to_string(settings.port));
        return 3;
    }
    std::cout << "listening on " << settings.bindAddress << ":" << port << std::endl;
    engine::Log::info("vorn-server: " + std::string(settings.certFile.empty() ? "http" : "https") +
                      " on " + settings.bindAddress + ":" + std::to_string(port) + ", " +
                      std::to_string(settings.threads) + " workers, database " + storageDescription(settings) +
                      ", content " + *contentDir);

    const bool loopback = settings.bindAddress == "127.0.0.1" ||
                          settings.bindAddress == "localhost" || settings.bindAddress == "::1";
    if (settings.certFile.empty() && !loopback)
        engine::Log::warning("plain HTTP on " + settings.bindAddress +
                             ": give cert_file and key_file to serve players over HTTPS");

    std::thread signals([&] {
        sigset_t set = watchedSignals();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            if (signal == SIGHUP) {
                // Asked first, so a request made after this line is seen reads the new files.
                content->requestReload();
                engine::Log::info("SIGHUP: content documents will be re-read");
                continue;
            }
            engine::Log::info("stopping after the requests in flight");
            frontend->stop();
            return;
        }
    });

    bool served = frontend->serve();
    // Serving ended on its own (not by a signal): release the signal thread.
    pthread_kill(signals.native_handle(), SIGTERM);
    signals.join();
    engine::Log::info("vorn-server stopped");
    return served ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    sigset_t set = watchedSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signal(SIGPIPE, SIG_IGN);

    CommandLine commandLine;
    try {
        commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "vorn-server: " << e.what() << "\n";
        return 1;
    }
    if (commandLine.showHelp) {
        std::cout << helpText();
        return 0;
    }
    return run(commandLine.settings);
}
