/*
 * Compares the rectangles computed by the UI layout with values worked out by hand. Tests set
 * anchors, pivots, sizes or layout groups, call UiSystem::layoutNow() and read screenRect(), which
 * is in screen pixels with y upwards. Most of them use the same parent, whose edges are at x 100
 * and 500 and y 50 and 250. No frames are run, so each change needs another layoutNow() before it
 * is read.
 */
#include <gtest/gtest.h>

#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class RectLayoutTest : public ui_test::UiTest {
protected:
    // A 400x200 parent whose bottom-left corner sits at (100, 50) on the screen.
    GameObject* parent() {
        GameObject* p = UiFactory::node(*canvas, "parent");
        UiFactory::rect(*p).place({0, 0}, {400, 200}, {100, 50}, {0, 0});
        return p;
    }
};

// Compares each component on its own with a small tolerance, so a failure names the wrong one and
// float rounding does not matter.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// The size is the span between the anchors plus the size delta, and the pivot point sits at the
// anchor point plus the position. For "top right", the corner (500, 250) moved by (-10, -20) is
// (490, 230); taking off the size of 100x50 gives (390, 180). For "stretched", the delta of -20
// turns 400x200 into 380x180.
TEST_F(RectLayoutTest, AnchorsPivotsAndOffsetsGiveHandComputedRectangles) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // screen pixels
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 125, 100, 50}},
        {"top right, pivot top right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {390, 180, 100, 50}},
        {"bottom left, moved", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {60, 20}, {130, 90, 60, 20}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {100, 210, 400, 40}},
        {"right half, pivot ignored in size", {0.5f, 0}, {1, 1}, {0, 0}, {5, 0}, {0, 0}, {305, 50, 200, 200}},
    };
    GameObject* p = parent();
    for (const auto& c : cases) {
        // Names the table row in any failure reported from inside expectRect.
        SCOPED_TRACE(c.name);
        GameObject* child = UiFactory::node(*p, c.name);
        auto& rt = UiFactory::rect(*child);
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setAnchoredPosition(c.position);
        rt.setSizeDelta(c.size);
        UiSystem::layoutNow();
        expectRect(rt.screenRect(), c.expected);
    }
}

TEST_F(RectLayoutTest, EdgeOffsetsMoveOneEdgeAndKeepTheOthers) {
    GameObject* child = UiFactory::node(*parent(), "child");
    auto& rt = UiFactory::rect(*child);  // stretched over the parent
    // Each call passes the current value back for the other axis, so the left edge moves in by 20
    // and the top edge down by 30, while the bottom and right edges stay.
    rt.setOffsetMin({20, rt.offsetMin().y});
    rt.setOffsetMax({rt.offsetMax().x, -30});
    UiSystem::layoutNow();
    expectRect(rt.screenRect(), {120, 50, 380, 170});
    EXPECT_NEAR(rt.offsetMin().x, 20, 0.01f);
    EXPECT_NEAR(rt.offsetMax().y, -30, 0.01f);
}

TEST_F(RectLayoutTest, CanvasScalesFromTheReferenceResolution) {
    Renderer::setScreenSize(960, 540);
    GameObject* child = UiFactory::node(*canvas, "child");
    // Anchored to the top-right corner and placed by its centre: (-100, -50) units are (-50, -25)
    // pixels, so the centre is (910, 515) and the 100x50 pixel rectangle starts at (860, 490).
    UiFactory::rect(*child).place({1, 1}, {200, 100}, {-100, -50});
    UiSystem::layoutNow();
    // Half the reference size: every unit is half a pixel.
    expectRect(UiFactory::rect(*child).screenRect(), {960 - 100, 540 - 50, 100, 50});
}

TEST_F(RectLayoutTest, LayoutGroupsPlaceChildrenInsidePaddingWithSpacing) {
    GameObject* p = parent();
    auto* row = p->addComponent<HorizontalLayoutGroup>();
    row->padding = {10, 10, 20, 20};
    row->spacing = 5;
    std::vector<RectTransform*> kids;
    for (float w : {50.0f, 70.0f, 30.0f}) {
        GameObject* k = UiFactory::node(*p, "k");
        UiFactory::rect(*k).place({0.5f, 0.5f}, {w, 40});
        kids.push_back(&UiFactory::rect(*k));
    }
    UiSystem::layoutNow();
    // Top left of the padded area is (110, 230).
    expectRect(kids[0]->screenRect(), {110, 190, 50, 40});
    // Each child starts after the previous width plus spacing: 110 + 50 + 5 = 165, then 165 + 70 +
    // 5 = 240.
    expectRect(kids[1]->screenRect(), {165, 190, 70, 40});
    expectRect(kids[2]->screenRect(), {240, 190, 30, 40});

    // Both groups would place the same children, so the row is switched off before the column is
    // added.
    row->setEnabled(false);
    auto* column = p->addComponent<VerticalLayoutGroup>();
    column->padding = {10, 10, 20, 20};
    column->spacing = 5;
    column->childAlignment = {0.5f, 1.0f};
    UiSystem::layoutNow();
    // Centred on x = 300, a child 50 wide starts at 275. Going down, each step is the height of 40
    // plus the spacing of 5: 190, 145, 100.
    expectRect(kids[0]->screenRect(), {275, 190, 50, 40});
    expectRect(kids[1]->screenRect(), {265, 145, 70, 40});
    expectRect(kids[2]->screenRect(), {285, 100, 30, 40});
}

TEST_F(RectLayoutTest, GridFillsRowsOfCellsAndFitterSizesTheContent) {
    GameObject* p = parent();
    auto* grid = p->addComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->gridSpacing = {10, 10};
    grid->padding = {5, 5, 5, 5};
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(&UiFactory::rect(*UiFactory::node(*p, "cell")));
    UiSystem::layoutNow();
    // (400 - 10 + 10) / 110 = 3 columns.
    expectRect(kids[0]->screenRect(), {105, 195, 100, 50});
    // Third column: 105 + 2 * (100 + 10) = 325. The fourth cell wraps to the next row, 50 + 10
    // lower.
    expectRect(kids[2]->screenRect(), {325, 195, 100, 50});
    expectRect(kids[3]->screenRect(), {105, 135, 100, 50});

    // Two fixed columns put five cells into three rows, which gives the fitter a height that
    // differs from the parent's original 200.
    grid->columns = 2;
    p->addComponent<ContentSizeFitter>();
    UiSystem::layoutNow();
    // Three rows: 5 + 3*50 + 2*10 + 5.
    EXPECT_NEAR(UiFactory::rect(*p).rect().height, 180, 0.01f);
}

}  // namespace
