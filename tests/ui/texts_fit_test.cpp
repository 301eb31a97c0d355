// Every text the theme lays out fits its box in Turkish and in English: wrapped, it is no
// taller than its box, and none of its words is wider than the box.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "state/lang.h"
#include "state/random_events.h"
#include "tests/state/wallet/wallet_fixture.h"
#include "ui/buy_dialog.h"
#include "ui/day_summary_dialog.h"
#include "ui/finance_dialog.h"
#include "ui/info_dialog.h"
#include "ui/leaderboard_dialog.h"
#include "ui/message_dialog.h"
#include "ui/random_event_dialog.h"
#include "ui/screen_frame.h"
#include "ui/store_dialog.h"

namespace vorn::test {
namespace {

using engine::GameObject;

// Builds each screen in each language, then walks the canvas and compares every visible text's
// measured size with the rectangle the layout gave it.
class TextsFitTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        engine::UiSystem::install();
        engine::Renderer::setScreenSize(1920, 1080);
        for (JsonNode offer : ContentsData::json()["store"]["offers"]) offer["image"] = "http://127.0.0.1:1/offer.png";
    }
    void TearDown() override {
        engine::Time::setTimeScale(1.0f);
        WalletTest::TearDown();
    }

    // Builds the path from the object upwards by putting each parent in front: "Label" becomes
    // "Panel/Label" and then "Canvas/Panel/Label".
    static std::string pathOf(const GameObject& object) {
        std::string path = object.name();
        for (const GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
        return path;
    }
    // What does not fit, one line per text, named by its path.
    static std::vector<std::string> misfits(GameObject& root, int& measured) {
        // The rectangles are read below, so the layout has to be brought up to date first.
        engine::UiSystem::layoutNow();
        std::vector<std::string> found;
        root.visit(
            [&](GameObject& object) {
                auto* text = object.getComponent<engine::Text>();
                // Empty and hidden texts are not counted either, so the count stands for texts a
                // player could see.
                if (!text || text->text().empty() || !object.activeInHierarchy()) return;
                ++measured;
                const engine::Vector2 box = engine::UiFactory::rect(object).rect().size();
                // Height is measured with the text wrapped to the box's width. Half a unit is
                // allowed for rounding: in a box 40 high, 40.4 passes and 40.6 is reported.
                if (text->preferredHeight(box.x) > box.y + 0.5f) {
                    found.push_back(pathOf(object) + " \"" + text->text() + "\" needs height " +
                                    std::to_string(text->preferredHeight(box.x)) + " of " + std::to_string(box.y));
                }
                // The height check alone can miss a single word that is too long, as it has no
                // space to wrap at. Each word is therefore measured by itself, and one text can
                // add several entries.
                std::istringstream words(text->text());
                for (std::string word; words >> word;) {
                    // A separate Text with the same size and font measures the word without
                    // touching the one on screen.
                    engine::Text probe(word, text->fontSize);
                    probe.font = text->font;
                    if (probe.preferredWidth() > box.x + 0.5f) found.push_back(pathOf(object) + " word \"" + word + "\" is wider than its box");
                }
            },
            false);
        return found;
    }
};

TEST_F(TextsFitTest, FrameAndDialogsFitInBothLanguages) {
    struct Screen {
        const char* name;
        std::function<void()> open;
        // Set for a screen that makes its own "Canvas"; a second one of that name would leave it
        // open which one the lookup finds.
        bool ownCanvas = false;
    };
    const Screen screens[] = {
        {"frame",
         [] {
             ScreenOptions options;
             options.goldVisible = options.budgetVisible = options.calendar = true;
             options.titleKey = "MAIN_MENU";
             options.onBack = [] {};
             ScreenFrame::build(options);
         },
         true},
        {"message", [] { MessageDialog::ask("ARE_YOU_SURE_TO_BACK_TO_MAIN_MENU")->setTitle("EXTRA_TAX"); }},
        {"info", [] { InfoDialog::show("ALL_SURVEY_MESSAGE"); }},
        {"buy", [] { BuyDialog::ask(false, "ARE_YOU_SURE_TO_ADD_FLOOR", nullptr, nullptr, {FormatArg(250)}); }},
        {"finance", [] { FinanceDialog::show(); }},
        {"store", [] { StoreDialog::show(0, false); }},
        {"store gold", [] { StoreDialog::show(1, false); }},
        {"random event", [] { RandomEventDialog::show(RandomEvents::json()["events"].FindAtList("action", "flood"), nullptr); }},
        {"day summary", [] { DaySummaryDialog::show(nullptr); }},
        {"leaderboard", [] { LeaderboardDialog::show(); }},
        // What the store says without a connection.
        {"store offline", [] { StoreDialog::show(0, false)->offlineNote->gameObject().setActive(true); }},
    };
    for (const char* language : {"tr", "en"}) {
        // The language is chosen before the screens are opened, so that they are built with its
        // texts.
        Lang::setSuffix(language);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(language) + " " + screen.name);
            // Each screen starts in an empty world, so nothing from the previous one is measured
            // again. The reset also means the UI system and the canvas have to be set up anew, in
            // this order, before the screen opens.
            engine::World::reset();
            engine::UiSystem::install();
            if (!screen.ownCanvas) engine::UiFactory::canvas("Canvas");
            screen.open();
            int measured = 0;
            // Comparing with an empty list, instead of asking whether it is empty, makes a failure
            // print every misfit.
            EXPECT_EQ(misfits(*GameObject::find("Canvas"), measured), std::vector<std::string>{});
            // Without this check a screen that showed no text at all would pass.
            EXPECT_GT(measured, 0) << "the screen shows its texts";
        }
    }
}

}  // namespace
}  // namespace vorn::test
