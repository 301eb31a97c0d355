#include "cloud_test_support.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/main_thread_queue.h"

namespace cloudtest {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device random;
    path_ = fs::temp_directory_path() /
            ("vorn-cloud-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::unique_ptr<vorn::EmbeddedServer> startServer(const TempDir& dir) {
    const fs::path content = dir.path() / "content";
    fs::create_directories(content);
    std::ofstream(content / "ContentsData.json") << R"({"version": 1})";
    std::ofstream(content / "Map.json") << R"({"version": 1})";
    std::ofstream(content / "Lang.json") << R"({"version": 1})";
    vorn::EmbeddedServer::Options options;
    options.program = VORN_SERVER_PROGRAM;
    options.database = dir.path() / "server.db";
    options.contentDir = content;
    options.extraArguments = {"--threads", "4"};
    return vorn::EmbeddedServer::start(options);
}

std::string closedBaseUrl() {
    // Port 1 on loopback: privileged, never one of ours, refused at once.
    return "http://127.0.0.1:1/";
}

bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace cloudtest
