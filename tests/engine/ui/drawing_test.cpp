/*
 * Checks the vertices, batches and clip rectangles that the UI emits for a small scene, without
 * looking at pixels. Each test builds objects under the fixture's canvas, calls draw() for a fresh
 * OverlayList and compares quads by position in its vertex array. Four consecutive vertices make
 * one quad, so the order of quads is also the order of painting. Sizes are asserted before
 * vertices are indexed, since bounds() does no range check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class DrawingTest : public ui_test::UiTest {
protected:
    // Layout runs first so that the list reflects changes made just before the call, without
    // advancing a frame.
    OverlayList draw() {
        UiSystem::layoutNow();
        OverlayList list;
        UiSystem::draw(list);
        return list;
    }
    // Anchor and pivot are both the bottom-left corner, so `at` is the corner of the image and
    // equals its screen position when the parent is the canvas.
    Image* image(Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        GameObject* o = UiFactory::image(parent ? *parent : *canvas, "image", Color::white());
        UiFactory::rect(*o).place({0, 0}, size, at, {0, 0});
        return o->getComponent<Image>();
    }
    // Grows a min/max box over the given vertices. The range must lie inside the list, and a count
    // of 0 would give an inverted box.
    static Rect bounds(const OverlayList& list, size_t firstVertex, size_t count) {
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (size_t i = firstVertex; i < firstVertex + count; ++i) {
            lo = {std::min(lo.x, list.vertices[i].x), std::min(lo.y, list.vertices[i].y)};
            hi = {std::max(hi.x, list.vertices[i].x), std::max(hi.y, list.vertices[i].y)};
        }
        return Rect::fromMinMax(lo, hi);
    }
};

TEST_F(DrawingTest, FilledImageDrawsItsFractionAndSlicedImageNinePatches) {
    Image* filled = image({100, 100}, {400, 50});
    filled->type = ImageType::Filled;
    filled->setFillAmount(0.25f);
    OverlayList list = draw();
    ASSERT_EQ(list.vertices.size(), 4u);
    // A quarter of 400 is 100, and the left edge stays in place.
    EXPECT_EQ(bounds(list, 0, 4), (Rect{100, 100, 100, 50}));
    filled->setFillAmount(0.0f);
    EXPECT_TRUE(draw().vertices.empty());

    filled->gameObject().destroyImmediate();
    Image* sliced = image({0, 0}, {300, 200});
    sliced->sprite = Sprite::fromTexture(Texture::create(64, 64), {16, 16, 16, 16});
    sliced->type = ImageType::Sliced;
    list = draw();
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    EXPECT_EQ(bounds(list, 0, 4), (Rect{0, 0, 16, 16})) << "the corner keeps the border size";
    // Quad 4 is the centre of the 3x3 patches: 300 - 2*16 = 268 wide and 200 - 2*16 = 168 high.
    EXPECT_EQ(bounds(list, 4 * 4, 4), (Rect{16, 16, 268, 168})) << "the middle stretches";
}

TEST_F(DrawingTest, GroupAlphaMultipliesAndMasksClipTheirChildren) {
    GameObject* panel = UiFactory::node(*canvas, "panel");
    UiFactory::rect(*panel).place({0, 0}, {200, 200}, {50, 50}, {0, 0});
    panel->addComponent<CanvasGroup>()->setAlpha(0.5f);
    panel->addComponent<RectMask>();
    Image* inner = image({0, 0}, {400, 400}, panel);
    inner->setColor(Color{1, 1, 1, 0.5f});
    OverlayList list = draw();
    ASSERT_EQ(list.batches.size(), 1u);
    // 0.5 * 0.5 * 255 is 63.75, hence the tolerance of one step.
    EXPECT_NEAR(list.vertices[0].a, 64, 1) << "0.5 of the colour times 0.5 of the group";
    ASSERT_TRUE(list.batches[0].clipped);
    EXPECT_EQ(list.batches[0].clip, (PixelRect{50, 50, 200, 200}));
    panel->getComponent<CanvasGroup>()->setAlpha(0.0f);
    EXPECT_TRUE(draw().vertices.empty());
}

TEST_F(DrawingTest, OutlineDrawsShiftedCopiesBehindAndTintDimsDisabledButtons) {
    Image* shape = image({100, 100}, {50, 50});
    shape->gameObject().addComponent<Outline>(Color::black(), Vector2{2, -2});
    OverlayList list = draw();
    ASSERT_EQ(list.vertices.size(), 5u * 4u);
    // Four outline copies precede the graphic. The first is moved by (2, -2), and y grows upwards,
    // so 100 becomes 98.
    EXPECT_EQ(bounds(list, 0, 4), (Rect{102, 98, 50, 50}));
    EXPECT_EQ(list.vertices[0].r, 0);
    EXPECT_EQ(list.vertices[16].r, 255) << "the graphic itself comes last, on top";

    GameObject* b = UiFactory::button(*canvas, "b", "label", "x", Color::white(), Color::white());
    b->getComponent<Button>()->interactable = false;
    // A frame has to run for the button to pass its disabled state on to the image's tint.
    frames(1);
    EXPECT_NEAR(b->getComponent<Image>()->drawColor(1).a, 0.5f, 1e-4f);
}

TEST_F(DrawingTest, UntexturedQuadsShareTheBatchOfTexturedOnes) {
    image({0, 0}, {10, 10});
    Image* textured = image({20, 0}, {10, 10});
    textured->sprite = Sprite::fromTexture(Texture::create(4, 4));
    image({40, 0}, {10, 10});
    const OverlayList list = draw();
    // The untextured quads before and after the textured one must not split the batch; they point
    // their u at a reserved texture coordinate instead.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_NE(list.batches[0].texture, 0u);
    EXPECT_EQ(list.vertices[0].u, OverlayList::kUntextured.x);
}

}  // namespace
