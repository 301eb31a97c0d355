// The backend runs on machines without a display: its binary must not pull in a window,
// graphics or font library, which would also mean game code leaked into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string runAndRead(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    std::array<char, 4096> chunk{};
    while (const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
    status = pclose(pipe);
    return output;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The library names of an ldd listing, one per line ("libSDL2-2.0.so.0 => /usr/lib/... (0x...)").
std::vector<std::string> libraryNames(const std::string& listing) {
    std::vector<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name) names.push_back(lowered(std::filesystem::path(name).filename().string()));
    }
    return names;
}

// Name prefixes; "libgl." and friends rather than "libgl", which would also match GLib.
const std::vector<std::string> kForbidden = {"libsdl",   "libgl.",      "libglx",      "libgles",  "libglvnd",
                                             "libopengl", "libegl",     "libepoxy",    "libfreetype", "libharfbuzz",
                                             "libx11",   "libxcb",      "libwayland",  "libdrm",   "libgbm",
                                             "libasound", "libpulse",   "libbullet",   "libpng"};

std::vector<std::string> forbiddenIn(const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& name : names) {
        for (const std::string& prefix : kForbidden) {
            if (name.rfind(prefix, 0) == 0) found.push_back(name);
        }
    }
    return found;
}

// The libraries the build links into vorn-server, as Ninja or Make was told: static game and
// engine libraries never show in ldd, so the link line is where they would be seen.
std::string serverLinkLine() {
    const std::filesystem::path build(VORN_BINARY_DIR);
    std::ifstream ninja(build / "build.ninja");
    std::string line;
    bool inServerEdge = false;
    while (std::getline(ninja, line)) {
        if (line.rfind("build ", 0) == 0) inServerEdge = line.rfind("build server/vorn-server:", 0) == 0;
        if (inServerEdge && line.find("LINK_LIBRARIES =") != std::string::npos) return line;
    }
    std::ifstream make(build / "server" / "CMakeFiles" / "vorn-server.dir" / "link.txt");
    return std::string(std::istreambuf_iterator<char>(make), std::istreambuf_iterator<char>());
}

TEST(ServerDependencies, TheListingReaderCatchesUiLibraries) {
    const std::string listing =
        "\tlinux-vdso.so.1 (0x00007ffd)\n"
        "\tlibSDL2-2.0.so.0 => /lib/x86_64-linux-gnu/libSDL2-2.0.so.0 (0x00007f)\n"
        "\tlibepoxy.so.0 => /lib/x86_64-linux-gnu/libepoxy.so.0 (0x00007f)\n"
        "\tlibsqlite3.so.0 => /lib/x86_64-linux-gnu/libsqlite3.so.0 (0x00007f)\n"
        "\tlibGLX.so.0 => /lib/x86_64-linux-gnu/libGLX.so.0 (0x00007f)\n"
        "\t/lib64/ld-linux-x86-64.so.2 (0x00007f)\n";
    EXPECT_EQ(forbiddenIn(libraryNames(listing)),
              (std::vector<std::string>{"libsdl2-2.0.so.0", "libepoxy.so.0", "libglx.so.0"}));
}

TEST(ServerDependencies, TheBuiltServerLinksNoWindowGraphicsOrFontLibrary) {
    const std::filesystem::path server = std::filesystem::path(VORN_BINARY_DIR) / "server" / "vorn-server";
    ASSERT_TRUE(std::filesystem::exists(server)) << server;
    int status = 0;
    const std::string listing = runAndRead("ldd '" + server.string() + "' 2>&1", status);
    ASSERT_EQ(status, 0) << listing;
    const std::vector<std::string> names = libraryNames(listing);
    // The listing must be real: the server always links SQLite and the C++ runtime.
    ASSERT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("libsqlite3", 0) == 0; }))
        << listing;
    EXPECT_EQ(forbiddenIn(names), std::vector<std::string>{}) << listing;
}

TEST(ServerDependencies, TheServerLinkLineHoldsNoGameOrScreenLibrary) {
    const std::string link = lowered(serverLinkLine());
    ASSERT_NE(link.find("libvorn_server_lib.a"), std::string::npos) << "no link line for vorn-server found";
    for (const std::string lib : {"libvorn_game_", "libvorn_services_", "libvorn_engine_ui", "libvorn_engine_render",
                                  "libvorn_engine_tween", "libvorn_engine_audio", "libvorn_engine_physics",
                                  "libvorn_engine_input", "libsdl", "libepoxy", "libfreetype", "libgl.", "libegl"}) {
        EXPECT_EQ(link.find(lib), std::string::npos) << lib << " in " << link;
    }
}

}  // namespace
