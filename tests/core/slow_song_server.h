#pragma once
// A loopback song server that misbehaves on purpose: "mp3/held.mp3" sends the first 64 KB
// of the song and then holds until the server goes; "mp3/cut.mp3" promises the whole song
// and closes after 4 KB.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/engine/net/loopback_server.h"

namespace vorn::test {

class SlowSongServer {
public:
    explicit SlowSongServer(std::string song) : song_(std::move(song)) {
        server_.routes().Get("/mp3/held.mp3", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(song_.size(), "audio/mpeg", [this](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) return sink.write(song_.data(), 64 * 1024);
                while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return false;
            });
        });
        server_.routes().Get("/mp3/cut.mp3", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(song_.size(), "audio/mpeg", [this](size_t offset, size_t, httplib::DataSink& sink) {
                return offset == 0 && sink.write(song_.data(), 4096);
            });
        });
        server_.start();
    }
    ~SlowSongServer() {
        released_ = true;
        server_.stop();
    }
    std::string base() const { return server_.url("/"); }

private:
    std::string song_;
    std::atomic<bool> released_{false};
    vorn_test::LoopbackServer server_;
};

}  // namespace vorn::test
