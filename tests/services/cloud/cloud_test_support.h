#pragma once
// A vorn-server on a free loopback port with a temporary folder, and a pump for the
// main-thread queue that the service's notifications arrive through.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/embedded_server.h"

namespace cloudtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::unique_ptr<vorn::EmbeddedServer> startServer(const TempDir& dir);

// A loopback address where nothing listens.
std::string closedBaseUrl();

// Drains the main-thread queue until `done` holds; false after 10 seconds.
bool pumpUntil(const std::function<bool()>& done);

}  // namespace cloudtest
