/*
 * Checks the shape of the time and score gauges from the vertices the UI draws, without rendering
 * a picture. The track and the fill are painted in marker colours, the gauge is set to a value,
 * and the vertices are sorted by colour into an outline and a fill. Each fill corner must lie
 * inside the rounded track, and the fill's width must follow the value. This is repeated for three
 * screen sizes, each with a newly loaded board.
 */
#include "minigames/board/board_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "tests/minigames/board/board_fixture.h"

namespace vorn::test {
namespace {

// Starts inside out, so the first point added sets all four edges. An empty box has a negative
// width.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    float width() const { return x1 - x0; }
};

// Colours no other graphic of the screen uses, so the drawn quads of one object can be told apart.
const engine::Color kTrackMark = engine::Color::fromBytes(1, 2, 3);
const engine::Color kFillMark = engine::Color::fromBytes(250, 3, 251);

// Turns the float channels back into bytes with rounding, so a mark made with fromBytes matches
// exactly. Alpha is left out of the comparison.
bool drawnIn(const engine::OverlayVertex& v, engine::Color c) {
    auto byte = [](float f) { return static_cast<int>(f * 255.0f + 0.5f); };
    return v.r == byte(c.r) && v.g == byte(c.g) && v.b == byte(c.b);
}

class BoardScreenTest : public BoardTest {
protected:
    void TearDown() override {
        // The screen size is shared by the whole program, so it is put back for the tests that
        // follow.
        engine::Renderer::setScreenSize(1280, 720);
        BoardTest::TearDown();
    }

    static std::vector<engine::OverlayVertex> drawn() {
        // Laid out by hand instead of by running a frame, so the value just set is measured before
        // the meeting's time can change it.
        engine::UiSystem::layoutNow();
        engine::OverlayList list;
        engine::UiSystem::draw(list);
        return list.vertices;
    }
};

// The rounded track's outline: its bounding box, and in each corner the ellipse its sliced
// corner piece draws (the corner piece's size, taken from the first quad the track draws).
bool insideTrack(float x, float y, const Box& track, float rx, float ry) {
    constexpr float kSlack = 0.75f;
    if (x < track.x0 - kSlack || x > track.x1 + kSlack || y < track.y0 - kSlack || y > track.y1 + kSlack) return false;
    // The nearest point of the track without its corner margins. For a track of 100 x 20 with
    // corners of 10, the point (1, 10) gives dx = -9 / 10.75 and dy = 0, a sum of 0.70, so it is
    // inside; (1, 1) gives 1.40 and is outside. The track must be at least two corners wide and
    // high, or clamp gets its limits reversed.
    const float cx = std::clamp(x, track.x0 + rx, track.x1 - rx);
    const float cy = std::clamp(y, track.y0 + ry, track.y1 - ry);
    const float dx = (x - cx) / (rx + kSlack), dy = (y - cy) / (ry + kSlack);
    return dx * dx + dy * dy <= 1.0f;
}

TEST_F(BoardScreenTest, TheGaugesFillsStayInsideTheirTracksAtEveryValueAndScreenSize) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{1280, 720}, Size{1920, 1080}, Size{2340, 1080}}) {
        engine::Renderer::setScreenSize(size.width, size.height);
        loadBoard(false);
        const float total = board().levelData["time"].n();
        ASSERT_GT(total, 0.0f);
        for (const char* gauge : {"hudShowTime", "hudHealth"}) {
            SCOPED_TRACE(std::string(gauge) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
            const std::string track = std::string("Canvas/Screen/hud/") + gauge + "/track";
            engine::Image* trackImage = find(track)->getComponent<engine::Image>();
            engine::Image* fillImage = find(track + "/fill")->getComponent<engine::Image>();
            // Kept to be restored after the gauge is measured. Both gauges use the same two marks,
            // so a gauge left marked would mix its vertices into the next one's.
            const engine::Color trackColour = trackImage->color(), fillColour = fillImage->color();
            trackImage->setColor(kTrackMark);
            fillImage->setColor(kFillMark);
            std::vector<float> widths;
            for (float fraction : {0.02f, 0.5f, 1.0f}) {
                SCOPED_TRACE(fraction);
                // The time gauge takes seconds and the score gauge points out of 100: a half is
                // total / 2 for one and 50 for the other.
                if (std::string(gauge) == "hudShowTime") board().setShowTime(total * fraction);
                else board().setHealth(100.0f * fraction);
                Box outline, fill;
                float rx = 0, ry = 0;
                int trackVertices = 0;
                std::vector<engine::OverlayVertex> fillVertices;
                for (const engine::OverlayVertex& v : drawn()) {
                    if (drawnIn(v, kTrackMark)) {
                        // The first quad is the bottom-left corner piece.
                        if (trackVertices++ == 2) {
                            rx = v.x - outline.x0;
                            ry = v.y - outline.y0;
                        }
                        outline.add(v.x, v.y);
                    } else if (drawnIn(v, kFillMark)) {
                        fillVertices.push_back(v);
                        fill.add(v.x, v.y);
                    }
                }
                // More than one quad, as a sliced image needs; a single quad would have no
                // separate corner piece to measure.
                ASSERT_GT(trackVertices, 4);
                ASSERT_FALSE(fillVertices.empty()) << "the fill shows";
                for (const engine::OverlayVertex& v : fillVertices) {
                    EXPECT_TRUE(insideTrack(v.x, v.y, outline, rx, ry))
                        << "fill corner (" << v.x << ", " << v.y << ") outside the track " << outline.x0 << ".."
                        << outline.x1 << " x " << outline.y0 << ".." << outline.y1;
                }
                widths.push_back(fill.width());
            }
            // The widths stand in the order of the fractions 0.02, 0.5 and 1. With a full bar of
            // 400 pixels the half must be 199 to 201 and the smallest below 40.
            EXPECT_NEAR(widths[1], widths[2] / 2, 1.0f) << "half the value fills half the bar";
            EXPECT_LT(widths[0], widths[2] / 10);
            trackImage->setColor(trackColour);
            fillImage->setColor(fillColour);
        }
    }
}

}  // namespace
}  // namespace vorn::test
