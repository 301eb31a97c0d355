// The local backend process the game starts when no backend is configured.
#include "app/embedded_server.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;
using vorn::EmbeddedServer;

// Both servers stay up while their ports are compared. Had the first been stopped before the
// second started, the system could have handed out the same port again and the check would prove
// nothing.
TEST(EmbeddedServer, StartsOnAFreePortAndStopsCleanlyOnSigterm) {
    TempDir dir;
    auto first = startServer(dir);
    ASSERT_TRUE(first);
    TempDir other;
    auto second = startServer(other);
    ASSERT_TRUE(second);
    EXPECT_GT(first->port(), 0);
    EXPECT_NE(first->port(), second->port());
    EXPECT_EQ(first->baseUrl(), "http://127.0.0.1:" + std::to_string(first->port()) + "/");
    EXPECT_TRUE(fs::exists(dir.path() / "server.db"));
    // The result of stop() tells the cases apart: 0 for a clean end, -1 when there is no longer a
    // process to stop.
    EXPECT_EQ(first->stop(), 0);
    EXPECT_EQ(first->stop(), -1) << "already stopped";
}

TEST(EmbeddedServer, AProgramThatDoesNotServeIsReportedNotWaitedFor) {
    TempDir dir;
    engine::LogCapture log;
    EXPECT_FALSE(EmbeddedServer::start({dir.path() / "missing", dir.path() / "db", {}, {}, 5}));
    EXPECT_TRUE(log.contains("vorn-server program not found"));
    // /bin/false exists, so this gets past the missing-program check, but it exits at once without
    // printing anything. That reaches the second failure, where no listening address is ever
    // announced.
    EXPECT_FALSE(EmbeddedServer::start({"/bin/false", dir.path() / "db", {}, {}, 5}));
    EXPECT_TRUE(log.contains("did not say where it listens"));
}

void touchProgram(const fs::path& file) {
    fs::create_directories(file.parent_path());
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before its mode changes.
    std::ofstream(file) << "#!/bin/sh\n";
    // A stream creates files without execute permission; 0755 adds it.
    chmod(file.c_str(), 0755);
}

TEST(EmbeddedServer, TheProgramIsFoundFromTheSettingOrBesideTheGame) {
    TempDir dir;
    const fs::path game = dir.path() / "build" / "app" / "vorn";
    touchProgram(game);
    EXPECT_EQ(EmbeddedServer::findProgram(engine::Settings(), game), fs::path());

    // The steps go from the weakest place to the strongest, and earlier files stay in place. Here
    // only the sibling folder has a server: for build/app/vorn that is build/server/vorn-server.
    touchProgram(dir.path() / "build" / "server" / "vorn-server");
    EXPECT_EQ(EmbeddedServer::findProgram(engine::Settings(), game), dir.path() / "build" / "server" / "vorn-server");

    // Now both candidates exist, and the one in the game's own folder wins.
    touchProgram(dir.path() / "build" / "app" / "vorn-server");
    EXPECT_EQ(EmbeddedServer::findProgram(engine::Settings(), game), dir.path() / "build" / "app" / "vorn-server");

    // The setting beats both files on disk, and its path comes back as written although this test
    // never creates it.
    const auto settings = engine::Settings::fromText(R"({"backend": {"serverProgram": "/opt/vorn/vorn-server"}})", "test");
    EXPECT_EQ(EmbeddedServer::findProgram(settings, game), fs::path("/opt/vorn/vorn-server"));
}

}  // namespace
}  // namespace startup_test
