// Every text of the party screens and dialogs fits its box in Turkish and in English:
// wrapped, no taller than its box, and no word wider than the box.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "party/menu/how_to_play.h"
#include "party/menu/invitation_dialog.h"
#include "party/menu/load_game_dialog.h"
#include "party/menu/party_creator.h"
#include "party/menu/real_leader_item.h"
#include "party/menu/real_party_item.h"
#include "party/menu/settings_dialog.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/party/menu/menu_fixture.h"
#include "ui/screen_frame.h"

namespace vorn::test {
namespace {

using engine::GameObject;

class MenuTextsFitTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A bare screen frame, for the dialogs and pieces that need a canvas but no particular
        // scene around them.
        engine::SceneRegistry::add("Road2", [] { ScreenFrame::build({}); });
    }
    void TearDown() override {
        // The registry is static and outlives the test, so the scene is taken out again.
        engine::SceneRegistry::remove("Road2");
        MenuTest::TearDown();
    }
    // Walks the tree under `root` and returns one line for each failed check, so a text that is
    // too tall and also holds a wide word appears more than once. `measured` is raised for each
    // text looked at and is not reset here.
    static std::vector<std::string> misfits(GameObject& root, int& measured) {
        // The boxes are read below, so the layout has to be up to date first.
        engine::UiSystem::layoutNow();
        std::vector<std::string> found;
        root.visit(
            [&](GameObject& object) {
                auto* text = object.getComponent<engine::Text>();
                // Empty and hidden texts are left out of the count too, so they cannot make a
                // blank screen look checked.
                if (!text || text->text().empty() || !object.activeInHierarchy()) return;
                ++measured;
                const engine::Vector2 box = engine::UiFactory::rect(object).rect().size();
                const std::string where = engine::PathInput::pathOf(&object);
                // The height is that of the text wrapped at the box's width. Half a unit of slack
                // absorbs rounding: a box 40 high accepts 40.5 but not 40.6.
                if (text->preferredHeight(box.x) > box.y + 0.5f) {
                    found.push_back(where + " \"" + text->text() + "\" needs height " + std::to_string(text->preferredHeight(box.x)) +
                                    " of " + std::to_string(box.y));
                }
                // Wrapping cannot help a single word that is wider than the box, and the height
                // check need not notice it, so each word is measured alone. Splitting at
                // whitespace also covers line breaks.
                std::istringstream words(text->text());
                for (std::string word; words >> word;) {
                    // The probe takes the size and font of the text on screen, as the width
                    // depends on both.
                    engine::Text probe(word, text->fontSize);
                    probe.font = text->font;
                    if (probe.preferredWidth() > box.x + 0.5f) found.push_back(where + " word \"" + word + "\" is wider than its box");
                }
            },
            false);
        return found;
    }
};

TEST_F(MenuTextsFitTest, ScreensAndDialogsFitInBothLanguages) {
    // The three slots give the save list an ordinary game, one with a very long leader name, and
    // one that cannot be read.
    storeGame(0, "Kâmuran Volkar", "BYP", 12);
    storeGame(1, "Gülşen Çağlayangil Karaosmanoğlu", "KLP");
    storeBroken(2);
    CurrentGame::setGameIdDB(0);
    // `open` runs once `scene` is loaded and brings up what is to be measured; it is empty where
    // the scene itself is the subject.
    struct Screen {
        const char* name;
        const char* scene;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"main menu", "MainMenu", [] {}},
        {"start", "PrepareStart", [] {}},
        {"custom logo", "PrepareCustomLogo", [] {}},
        {"save list", "MainMenu", [] { LoadGameDialog::show(nullptr)->allowBrokenSelection()->setTitle(Lang::text("YOU_HAVE_REACH_MAX_SAVE_SLOT", {5})); }},
        // With the note a language switch brings up.
        {"settings", "Road2", [] { SettingsDialog::show("Map")->languageNote->setActive(true); }},
        {"tutorial", "MainMenu", [] { HowToPlay::show(); }},
        {"invitation", "MainMenu", [] { InvitationDialog::show(nullptr); }},
        {"customisation pieces", "Road2",
         [] {
             GameObject* ui = GameObject::find("Canvas/Screen");
             // The long names go into the current game before the creator is built and filled.
             CurrentGame::setPartyName("Çağdaş Özgürlükçü Yenilikçi Parti");
             CurrentGame::setPartyShortName("ÇÖYP");
             PartyCreator::create(*ui)->generateFromJson();
             RealLeaderItem::create(*ui)->init(nullptr, 4, ContentsData::json()["leaders"]["oguz"]);
             RealPartyItem::create(*ui)->init(nullptr, 1, ContentsData::json()["parties"]["AUP"]);
         }},
    };
    for (const char* language : {"tr", "en"}) {
        // The language is set before any scene loads, so the texts are built in it from the start.
        Lang::setSuffix(language);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(language) + " " + screen.name);
            load(screen.scene);
            screen.open();
            // Lets what was just opened run for two frames before it is measured.
            frames(2);
            int measured = 0;
            // Comparing with an empty list, rather than checking a flag, makes a failure print
            // every misfit with its path.
            EXPECT_EQ(misfits(*GameObject::find("Canvas"), measured), std::vector<std::string>{});
            // Without this a screen that shows no text would pass, since it has no misfits either.
            EXPECT_GT(measured, 0) << "the screen shows its texts";
        }
    }
}

}  // namespace
}  // namespace vorn::test
