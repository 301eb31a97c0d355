// Every text of election night fits its box in Turkish and in English: wrapped, it is no
// taller than its box and no word is wider than it; the long winner line included.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/path_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "state/election_day.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "tests/election/election_fixture.h"
#include "tests/support/contrast.h"

namespace vorn::test {
namespace {

using engine::GameObject;

std::vector<std::string> misfits(GameObject* root) {
    std::vector<std::string> found;
    if (!root) return {"no root"};
    engine::UiSystem::layoutNow();
    root->visit(
        [&](GameObject& object) {
            auto* text = object.getComponent<engine::Text>();
            if (!text || text->text().empty() || !object.activeInHierarchy()) return;
            // The ticker's items are as wide as their headlines and scroll.
            if (object.name() == "tickerItem") return;
            const engine::Vector2 box = engine::UiFactory::rect(object).rect().size();
            const std::string where = engine::PathInput::pathOf(&object) + " \"" + text->text() + "\"";
            if (text->preferredHeight(box.x) > box.y + 0.5f) found.push_back(where + " is too tall");
            std::istringstream words(text->text());
            for (std::string word; words >> word;) {
                engine::Text probe(word, text->fontSize);
                probe.font = text->font;
                if (probe.preferredWidth() > box.x + 0.5f) found.push_back(where + ": \"" + word + "\" is too wide");
            }
        },
        false);
    return found;
}

class ElectionTextsFitTest : public ElectionTest {};

TEST_F(ElectionTextsFitTest, TheCountAndTheOverlayFitInBothLanguages) {
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        Lang::setSuffix(language);
        // The longest province name featured, before and after the count.
        loadCount();
        process().selectCity("AFYONKARAHİSAR");
        frames(2);
        EXPECT_EQ(misfits(GameObject::find("Canvas")), std::vector<std::string>{});
        process().completeCount();
        frames(2);
        EXPECT_EQ(misfits(GameObject::find("Canvas")), std::vector<std::string>{});

        ElectionDay::state() = ElectionStates::BALCONY;
        load(std::string(SceneNames::kHQ));
        for (int i = 0; i < 3000 && !GameObject::find("ElectionDayCanvas"); ++i) frames(1);
        frames(2);
        EXPECT_EQ(misfits(GameObject::find("ElectionDayCanvas")), std::vector<std::string>{});
        ElectionDay::state() = ElectionStates::NONE;
    }
}

// The panels over the studio are glass: a text on them must read whether the studio behind is
// dark or bright (4.5 to 1, the usual floor for small text).
TEST_F(ElectionTextsFitTest, TheCountPanelsTextsStandOutFromWhatIsBehindThem) {
    loadCount();
    frames(2);
    for (const char* panel : {"featuredPanel", "nationalPanel"}) {
        GameObject* root = GameObject::find(std::string("Canvas/Screen/") + panel, true);
        ASSERT_NE(root, nullptr) << panel;
        int checked = 0;
        root->visit(
            [&](GameObject& object) {
                auto* text = object.getComponent<engine::Text>();
                if (!text || text->text().empty() || !object.activeInHierarchy()) return;
                const engine::Image* behind = nullptr;
                for (GameObject* up = object.parent(); up && !behind; up = up->parent()) behind = up->getComponent<engine::Image>();
                ASSERT_NE(behind, nullptr);
                for (engine::Color studio : {engine::Color::black(), engine::Color::white()}) {
                    EXPECT_GE(contrast(text->color(), over(behind->color(), studio)), 4.5f)
                        << engine::PathInput::pathOf(&object) << " \"" << text->text() << "\"";
                }
                ++checked;
            },
            false);
        EXPECT_GT(checked, 0) << panel;
    }
}

}  // namespace
}  // namespace vorn::test
