// The tabs of the dialogs read as tabs: every label stands out from its face, chosen or not,
// and the chosen tab stands out from the others (an unchosen one is no greyed-out button).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "state/contents_data.h"
#include "tests/state/wallet/wallet_fixture.h"
#include "tests/support/contrast.h"
#include "ui/finance_dialog.h"
#include "ui/leaderboard_dialog.h"
#include "ui/store_dialog.h"

namespace vorn::test {
namespace {

// Opens dialogs on a full HD canvas and measures the contrast of the colours their tab faces and
// labels really carry.
class TabsTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        engine::UiSystem::install();
        engine::Renderer::setScreenSize(1920, 1080);
        engine::UiFactory::canvas("Canvas");
        // Port 1 on the loopback address keeps the picture requests on this machine.
        for (JsonNode offer : ContentsData::json()["store"]["offers"]) offer["image"] = "http://127.0.0.1:1/offer.png";
    }
    void TearDown() override {
        // The time scale is shared by the whole process, so it is put back before the next test.
        engine::Time::setTimeScale(1.0f);
        WalletTest::TearDown();
    }

    // A failed ASSERT leaves only this helper; the calling test goes on to its next dialog.
    template <std::size_t N>
    static void expectReadableTabs(const std::array<engine::Image*, N>& faces, std::size_t chosen) {
        for (std::size_t i = 0; i < N; ++i) {
            ASSERT_NE(faces[i], nullptr);
            const engine::Text* label = nullptr;
            for (engine::GameObject* child : faces[i]->gameObject().children()) {
                // The first direct child with a Text counts as the label; later ones are ignored.
                if (!label) label = child->getComponent<engine::Text>();
            }
            ASSERT_NE(label, nullptr);
            EXPECT_GE(contrast(label->color(), faces[i]->color()), 4.5f) << "tab " << i << " \"" << label->text() << "\"";
            // The chosen face is left out because a colour against itself has a contrast of 1 and
            // could not reach 3.
            if (i != chosen) EXPECT_GE(contrast(faces[i]->color(), faces[chosen]->color()), 3.0f) << "tab " << i;
        }
    }
};

TEST_F(TabsTest, EveryDialogsTabsReadChosenOrNot) {
    LeaderboardDialog* leaderboard = LeaderboardDialog::show();
    ASSERT_NE(leaderboard, nullptr);
    leaderboard->onTabClick(1);
    // The index must match the tab just clicked, since the other faces are compared with this one.
    expectReadableTabs(leaderboard->tabImages, 1);

    StoreDialog* store = StoreDialog::show(StoreDialog::kConvertTab, false);
    ASSERT_NE(store, nullptr);
    expectReadableTabs(store->tabImages, StoreDialog::kConvertTab);

    FinanceDialog* finance = FinanceDialog::show();
    ASSERT_NE(finance, nullptr);
    finance->onTabClick(2);
    expectReadableTabs(finance->tabImages, 2);
}

}  // namespace
}  // namespace vorn::test
