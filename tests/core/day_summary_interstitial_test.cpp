/*
 * Checks that closing the day summary asks for an interstitial and that the dialog goes away,
 * calling its callback once, only when that request completes. The first day shows an advert and
 * the dialog waits behind it; the second falls within the spacing time, so the dialog closes
 * without one. Game time stands still while the dialog is open, but the overlay still plays
 * because it runs on real time.
 */
#include "core/ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "services/ads/ad_overlay.h"
#include "ui/day_summary_dialog.h"
#include "ui/day_summary_layout.h"
#include "ads_manager_fixture.h"

namespace ads_test {
namespace {

class DaySummaryInterstitialTest : public AdsManagerTest {};

TEST_F(DaySummaryInterstitialTest, ClosingTheSummaryShowsTheInterstitialAndClosesAfterIt) {
    ads["interstitial"]["minWaitTime"] = 120;
    start();
    // Prepares the dialog's template before the first show call, whose result is asserted to be
    // non-null.
    vorn::DaySummaryLayout::ensureTemplate();
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE(day == 0 ? "first day: an advert" : "second day, within 120 s: none");
        int closed = 0;
        ASSERT_NE(vorn::DaySummaryDialog::show([&] { ++closed; }), nullptr);
        engine::Time::setTimeScale(0.0f);  // a dialog pauses the game
        seconds(0.5f);
        engine::GameObject* button = engine::GameObject::find("Canvas/DaySummaryDialog")->findDescendant("closeButton");
        ASSERT_NE(button, nullptr);
        button->getComponent<engine::Button>()->click();
        if (day == 0) {
            ASSERT_NE(services::AdOverlay::showing(), nullptr);
            seconds(1.0f);
            EXPECT_EQ(closed, 0);  // waits for the advert
            EXPECT_NE(engine::GameObject::find("Canvas/DaySummaryDialog"), nullptr);
            watchToEndAndClose();
        } else {
            EXPECT_EQ(services::AdOverlay::showing(), nullptr);
        }
        seconds(1.0f);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(engine::GameObject::find("Canvas/DaySummaryDialog"), nullptr);
        engine::Time::setTimeScale(1.0f);
        // The only stretch at normal speed between the two requests, so the second comes about 10
        // s of game time after the first, well inside the 120 s.
        seconds(10.0f);
    }
}

}  // namespace
}  // namespace ads_test
