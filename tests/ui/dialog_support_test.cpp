// The dialogs' shared closing: the panel shrinks on real time, so a paused game closes its
// dialogs too, and what follows runs once, after the shrink.
#include "ui/dialog_support.h"

#include "engine/core/time.h"
#include "tests/ui/dialog_fixture.h"

namespace {

using vorn::DialogSupport;
using DialogSupportTest = ui_test::DialogTest;

TEST_F(DialogSupportTest, ThePanelShrinksOnRealTimeAndWhatFollowsRunsOnceAfterIt) {
    engine::Time::setTimeScale(0.0f);
    engine::GameObject* panel = engine::UiFactory::node(*canvas, "panel");
    int ran = 0;
    DialogSupport::scaleOutThen(panel, [&] { ++ran; });
    frames(3);
    EXPECT_EQ(ran, 0) << "not before the panel has shrunk";
    EXPECT_GT(panel->transform().localScale().x, 0.0f);
    seconds(DialogSupport::kAnimationSeconds + 0.1f);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
    seconds(0.5f);
    EXPECT_EQ(ran, 1);
}

TEST_F(DialogSupportTest, WithoutAPanelWhatFollowsRunsAtOnce) {
    int ran = 0;
    DialogSupport::scaleOutThen(nullptr, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    DialogSupport::scaleOutThen(nullptr, nullptr);  // nothing to run is no fault
}

}  // namespace
