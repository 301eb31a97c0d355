// Every screen of the game opened as `vorn --new-game --scene NAME` does, offscreen with the GL
// renderer: each shows a picture that is not blank and unlike every other screen's, and every
// text on it fits its box in Turkish and in English (the script's "fits" step), in the 16:9
// window of the picture and in a wide phone's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/png_image.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const char* const kScenes[] = {"MainMenu", "PrepareStart", "Customize", "PrepareCustomLogo", "HQ",    "Map",
                               "City",     "Meeting",      "Penalty",   "Road1",             "Road2", "Road3",
                               "Road4",    "Road5",        "TV",        "Law",               "Board", "ElectionProcess"};

struct Shot {
    int code = -1;
    std::string output;
    std::optional<engine::PixelImage> image;
};

// A small grey copy, for telling pictures apart without caring for a pixel here or there.
std::vector<int> thumbnail(const engine::PixelImage& image) {
    constexpr int kW = 64, kH = 36;
    std::vector<int> out(kW * kH, 0);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int px = x * image.width / kW, py = y * image.height / kH;
            const std::uint8_t* p = &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
            out[y * kW + x] = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
        }
    }
    return out;
}

// The share of thumbnail cells whose grey differs by more than a tenth.
double difference(const std::vector<int>& a, const std::vector<int>& b) {
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += std::abs(a[i] - b[i]) > 24;
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

class SceneWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-walk-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Opens the scene on a new game, checks its texts in Turkish, then loads it again in
    // English, checks them again and takes the picture, for the debate after its channel
    // splash. Without a picture it runs headless at the window size given.
    Shot open(const std::string& scene, const std::string& size = {}) const {
        const bool picture = size.empty();
        const fs::path work = dir / (scene + size);
        fs::create_directories(work);
        std::ofstream(work / "walk.txt") << "wait 1s\n"
                                            "language tr\nload " << scene << "\nwait 1s\nfits Canvas\n"
                                            "language en\nload " << scene << "\nwait " << (scene == "TV" ? "3s" : "1s")
                                         << "\nfits Canvas\n";
        const std::string shows = picture ? " --screenshot " + (work / "shot.png").string() : " --headless --size " + size;
        const std::string command = "SDL_VIDEODRIVER=offscreen " + std::string(VORN_BINARY_DIR) + "/app/vorn --data-dir " +
                                    (work / "data").string() + " --new-game --scene " + scene + shows +
                                    " --frames 5 --script " + (work / "walk.txt").string() + " > " +
                                    (work / "out.txt").string() + " 2>&1";
        Shot shot;
        const int status = std::system(command.c_str());
        shot.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(work / "out.txt");
        shot.output.assign(std::istreambuf_iterator<char>(in), {});
        if (picture) shot.image = engine::readPng(work / "shot.png");
        return shot;
    }
    // The lines of the script's "fits" steps that name a text running over its box; how many
    // steps there were.
    static int expectTextsFit(const Shot& shot) {
        std::istringstream lines(shot.output);
        int fitted = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line.front() != '{') continue;
            const json step = json::parse(line, nullptr, false);
            if (step.is_discarded() || step["command"] != "fits") continue;
            ++fitted;
            EXPECT_TRUE(step["ok"].get<bool>()) << step["overflowing"].dump(1);
            EXPECT_GT(step["checked"].get<int>(), 0) << "no text measured";
        }
        return fitted;
    }
    fs::path dir;
};

TEST_F(SceneWalkTest, EveryScreenShowsAPictureOfItsOwnAndItsTextsFitInBothLanguages) {
    // Each screen as the picture is taken, and its texts again in a wide phone's window, where
    // the canvas grows along the longer side and the layout differs.
    constexpr const char* kPhone = "1600x720";
    std::map<std::string, Shot> shots, phoneShots;
    std::mutex guard;
    std::atomic<size_t> next{0};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < 2 * std::size(kScenes); i = next++) {
                const bool phone = i >= std::size(kScenes);
                const char* scene = kScenes[i % std::size(kScenes)];
                Shot shot = phone ? open(scene, kPhone) : open(scene);
                std::lock_guard lock(guard);
                (phone ? phoneShots : shots)[scene] = std::move(shot);
            }
        });
    }
    for (std::thread& worker : pool) worker.join();

    std::map<std::string, std::vector<int>> thumbnails;
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        const Shot& shot = shots[scene];
        EXPECT_EQ(expectTextsFit(shot), 2) << shot.output.substr(0, 2000);
        {
            SCOPED_TRACE(kPhone);
            const Shot& phone = phoneShots[scene];
            EXPECT_EQ(phone.code, 0) << phone.output.substr(0, 2000);
            EXPECT_EQ(expectTextsFit(phone), 2) << phone.output.substr(0, 2000);
        }
        ASSERT_EQ(shot.code, 0) << shot.output.substr(0, 2000);
        ASSERT_TRUE(shot.image);
        // Not blank: some colours, and more than a sliver of the picture off the background
        // (a loading screen is mostly background around its spinner and line).
        std::map<std::uint32_t, int> colours;
        int samples = 0;
        for (size_t i = 0; i < shot.image->rgba.size(); i += 4 * 97, ++samples) {
            ++colours[shot.image->rgba[i] << 16 | shot.image->rgba[i + 1] << 8 | shot.image->rgba[i + 2]];
        }
        int most = 0;
        for (const auto& [colour, count] : colours) most = std::max(most, count);
        EXPECT_GT(colours.size(), 8u);
        EXPECT_LT(most, samples * 995 / 1000);
        thumbnails[scene] = thumbnail(*shot.image);
    }
    for (auto a = thumbnails.begin(); a != thumbnails.end(); ++a) {
        for (auto b = std::next(a); b != thumbnails.end(); ++b) {
            // The road screens differ only by their road's bends and the traffic ahead.
            EXPECT_GT(difference(a->second, b->second), 0.02) << a->first << " looks like " << b->first;
        }
    }
}

}  // namespace
