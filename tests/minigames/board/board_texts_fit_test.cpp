/*
 * Loads the board in Turkish and then in English and measures whether the texts on the screen, the
 * politics pages and the settings button fit their boxes. expectFits finds a root object and
 * checkTree walks down from it, skipping inactive branches, so one path covers a whole dialog.
 * Language and politics are global state and have to be set before loadBoard.
 */
#include <gtest/gtest.h>

#include <string>

#include "election/politics/politics_dialog.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/minigames/board/board_fixture.h"

namespace vorn::test {
namespace {

class BoardTextsFitTest : public BoardTest {
protected:
    // Every text below `path` is whole in its box: no taller, and no line wider.
    static void expectFits(const std::string& path) {
        // Boxes are measured straight after this call, so the layout has to be up to date first.
        engine::UiSystem::layoutNow();
        engine::GameObject* root = find(path);
        ASSERT_NE(root, nullptr) << path;
        checkTree(*root);
    }
    static void checkTree(engine::GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (auto* label = object.getComponent<engine::Text>(); label && !label->text().empty()) {
            const engine::Vector2 box = engine::UiFactory::rect(object).rect().size();
            SCOPED_TRACE(engine::PathInput::pathOf(&object) + ": " + label->text());
            // A wrapped label breaks its lines at the box's width, so its height alone shows an
            // overflow. The half unit allows for rounding: in a box 30 high, 30.5 passes and 31
            // fails.
            EXPECT_LE(label->preferredHeight(box.x), box.y + 0.5f);
            if (!label->wrap) EXPECT_LE(label->preferredWidth(), box.x + 0.5f);
        }
        for (int i = 0; i < object.childCount(); ++i) checkTree(*object.child(i));
    }
};

TEST_F(BoardTextsFitTest, TheBoardAndThePoliticsPagesFitInTurkishAndEnglish) {
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        Lang::setSuffix(language);
        CurrentGame::setPolitics("ideology", 0, JsonNode(-1));
        loadBoard(true);
        expectFits("Canvas/Screen");
        EXPECT_EQ(text("Canvas/Screen/hud/hudShowTime/BOARD_TIME"), Lang::json()["BOARD_TIME"][language].str());
        answerMessage("WELLCOME_TO_YOUR_PARTY_INFO");
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(page);
            expectFits("Canvas/PoliticsDialog");
            fillPage(page < 2 ? 3 : 0);
        }
        seconds(0.5f);
        // A change shows the settings gear.
        CurrentGame::setPolitics("ideology", 0, JsonNode(3));
        loadBoard(true);
        ASSERT_NE(find("Canvas/Screen/settingsButton"), nullptr);
        expectFits("Canvas/Screen/settingsButton");
    }
}

}  // namespace
}  // namespace vorn::test
