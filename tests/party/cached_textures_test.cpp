/*
 * Downloads pictures from a small HTTP server that the fixture runs on its own thread and checks
 * what the sprite cache keeps. A request goes out through CachedTextures::getSprite, and its
 * answer comes back by callback while frames are run, so fetch alternates frames with short
 * sleeps. A cached address answers inside the call itself. The sprite cache and the world are
 * static, which is why both are cleared before and after each test.
 */
#include "party/cached_textures.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/frame_loop.h"
#include "engine/core/world.h"
#include "engine/render/png_image.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Goes through a temporary file because writePng writes to a path. Each pixel takes four bytes, so
// 8 by 4 gives 128 bytes, all set to 200.
std::string pngBytes(int width, int height) {
    engine::PixelImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 200)};
    const fs::path file = fs::temp_directory_path() / "vorn-cached-textures-test.png";
    EXPECT_TRUE(engine::writePng(file, image));
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    fs::remove(file);
    return bytes.str();
}

class CachedTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        CachedTextures::sprites().clear();
        const std::string png = pngBytes(8, 4);
        // The bytes are captured by value because the handler outlives SetUp. It runs on the
        // server's thread, hence the atomic counter.
        server.Get("/logo.png", [this, png](const httplib::Request&, httplib::Response& response) {
            ++served;
            response.set_content(png, "image/png");
        });
        server.Get("/text.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("not a picture", "text/plain");
        });
        server.Get("/missing.png", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        // Binding comes before the thread starts, so the port is known to url() and a free one is
        // picked. Waiting for is_running keeps the first request from arriving before the server
        // listens.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        // Stopping makes the listen call return, so the join can finish; a std::thread destroyed
        // while still joinable would end the process.
        server.stop();
        thread.join();
        CachedTextures::sprites().clear();
        engine::World::reset();
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // The answer of one request, waiting (bounded) for it.
    std::shared_ptr<engine::Sprite> fetch(const std::string& address, int* calls) {
        std::shared_ptr<engine::Sprite> result;
        CachedTextures::getSprite(address, [&](std::shared_ptr<engine::Sprite> sprite) {
            ++*calls;
            result = sprite;
        });
        // The limit is in real time because the download is real, however fast the frames run.
        // Frames have to run for the answer to be delivered.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (*calls == 0 && std::chrono::steady_clock::now() < deadline) {
            engine::FrameLoop::runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> served{0};
};

TEST_F(CachedTexturesTest, APictureIsDownloadedOnceAndAnsweredFromTheCacheAfterwards) {
    int calls = 0;
    const auto sprite = fetch(url("/logo.png"), &calls);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture->width(), 8);
    EXPECT_EQ(sprite->texture->height(), 4);

    int again = 0;
    std::shared_ptr<engine::Sprite> cached;
    // No frame runs between this call and the check, and the unchanged server count shows that no
    // second request was made.
    CachedTextures::getSprite(url("/logo.png"), [&](std::shared_ptr<engine::Sprite> s) {
        ++again;
        cached = s;
    });
    EXPECT_EQ(again, 1) << "a cached address answers at once";
    EXPECT_EQ(cached, sprite);
    EXPECT_EQ(served.load(), 1);
}

TEST_F(CachedTexturesTest, FailedOrUnusableDownloadsAnswerWithNothingAndAreNotCached) {
    // Three different failures: an error status, a successful answer whose body is no picture, and
    // a port where no connection is expected to succeed.
    const std::string addresses[] = {url("/missing.png"), url("/text.png"), "http://127.0.0.1:1/closed.png"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        int calls = 0;
        EXPECT_EQ(fetch(address, &calls), nullptr);
        EXPECT_EQ(calls, 1);
        // Leaving failures out of the cache means that a later request for the same address can
        // try again.
        EXPECT_EQ(CachedTextures::sprites().count(address), 0u);
    }
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(engine::GameObject::find("CachedTexture"), nullptr) << "the temporary objects are gone";
}

}  // namespace
}  // namespace vorn::test
