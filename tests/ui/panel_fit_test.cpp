/*
 * Checks that panels too large for the window are shrunk to fit while their backdrop keeps
 * covering it. One test calls the scale calculation with plain numbers. The other opens four real
 * dialogs at two window sizes, measures them once their opening has played, and closes those with
 * a close button by a tap at the place where the scaled button lies.
 */
#include "ui/panel_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "state/random_events.h"
#include "tests/state/wallet/wallet_fixture.h"
#include "ui/day_summary_dialog.h"
#include "ui/finance_dialog.h"
#include "ui/random_event_dialog.h"
#include "ui/store_dialog.h"

namespace vorn::test {
namespace {

using engine::GameObject;

TEST(PanelFitScale, ShrinksOnlyWhatDoesNotFitInsideTheMargin) {
    // The margin takes 40 from each dimension, so 1920 by 1080 leaves 1880 by 1040. A 580 high
    // panel fits and is not enlarged; a 1500 high one gets 1040 / 1500, about 0.69; a 2000 wide
    // one gets 1880 / 2000 = 0.94.
    EXPECT_FLOAT_EQ(PanelFit::scaleFor({1040, 580}, {1920, 1080}), 1.0f);
    EXPECT_FLOAT_EQ(PanelFit::scaleFor({1100, 1500}, {1920, 1080}), 1040.0f / 1500.0f);
    EXPECT_FLOAT_EQ(PanelFit::scaleFor({2000, 500}, {1920, 1080}), 1880.0f / 2000.0f);
    EXPECT_FLOAT_EQ(PanelFit::scaleFor({1100, 1500}, {0, 0}), 1.0f) << "before the first layout";
}

class PanelFitTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        // Offer pictures point at the local machine, so opening the store does not depend on a
        // remote host. The loop variable is a copy of the node, yet writing through it is meant to
        // change the shared content.
        for (JsonNode offer : ContentsData::json()["store"]["offers"]) offer["image"] = "http://127.0.0.1:1/offer.png";
    }
    void TearDown() override {
        // The event dialog is never closed here and pauses the game while open, so the clock is
        // set back for later tests.
        engine::Time::setTimeScale(1.0f);
        WalletTest::TearDown();
    }
};

TEST_F(PanelFitTest, TallDialogsStayWholeOnAWideScreenAndCloseByATap) {
    struct Dialog {
        const char* name;
        std::function<void()> open;
        bool hasClose;
    };
    const Dialog dialogs[] = {
        {"FinanceDialog", [] { FinanceDialog::show(); }, true},
        {"StoreDialog", [] { StoreDialog::show(0, false); }, true},
        {"DaySummaryDialog", [] { DaySummaryDialog::show(nullptr); }, true},
        {"RandomEventDialog",
         [] { RandomEventDialog::show(RandomEvents::json()["events"].FindAtList("action", "flood"), nullptr); }, false},
    };
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}}) {
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(std::to_string(size.width) + " " + d.name);
            // Every combination starts from a reset world. The UI system, the screen size, the
            // scripted input and the canvas are therefore set up again before the dialog opens.
            engine::World::reset();
            engine::UiSystem::install();
            engine::Renderer::setScreenSize(size.width, size.height);
            engine::ScriptedInput& script = engine::Input::useScript();
            engine::UiFactory::canvas("Canvas");
            d.open();
            // Enough frames for the opening animation, which would otherwise still affect the
            // measured panel.
            engine::FrameLoop::runFrames(40);
            GameObject* dialog = GameObject::find(std::string("Canvas/") + d.name);
            ASSERT_NE(dialog, nullptr);
            engine::UiSystem::layoutNow();
            const engine::Rect panel = engine::UiFactory::rect(*dialog->findChild("insideBgr")).screenRect();
            EXPECT_GE(panel.x, 0.0f);
            EXPECT_GE(panel.y, 0.0f);
            EXPECT_LE(panel.xMax(), static_cast<float>(size.width));
            EXPECT_LE(panel.yMax(), static_cast<float>(size.height));
            const engine::Rect backdrop = engine::UiFactory::rect(*dialog).screenRect();
            EXPECT_NEAR(backdrop.width, static_cast<float>(size.width), 1.0f) << "the backdrop still covers the screen";
            EXPECT_NEAR(backdrop.height, static_cast<float>(size.height), 1.0f);
            if (!d.hasClose) continue;
            const engine::Rect close = engine::UiFactory::rect(*dialog->findDescendant("closeButton")).screenRect();
            // The click is scheduled for the coming frame; the 40 frames after it cover both the
            // click and the closing.
            script.click(engine::Time::frameCount() + 1, close.center());
            engine::FrameLoop::runFrames(40);
            EXPECT_EQ(GameObject::find(std::string("Canvas/") + d.name, true), nullptr) << "closed by a tap on its button";
        }
    }
}

}  // namespace
}  // namespace vorn::test
