// Every text of the headquarters fits its box in Turkish and in English: wrapped, it is no
// taller than its box and no word is wider than it.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "hq/building/floor_hq.h"
#include "hq/building/room_hq.h"
#include "hq/building/select_vice_president_dialog.h"
#include "hq/garage/garage_menu.h"
#include "hq/garage/song_item.h"
#include "hq/garage/song_selector.h"
#include "hq/rooms/add_room_dialog.h"
#include "hq/rooms/interior_menu.h"
#include "state/lang.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

using engine::GameObject;

// Returns one line for each misfit, with the object's path and text, so comparing the result with
// an empty list prints the offenders when a test fails. Empty texts and objects hidden by
// themselves or a parent are skipped.
std::vector<std::string> misfits(GameObject& root) {
    // Boxes are read below, so the layout is brought up to date first; otherwise sizes from before
    // the last change could be measured.
    engine::UiSystem::layoutNow();
    std::vector<std::string> found;
    root.visit(
        [&](GameObject& object) {
            auto* text = object.getComponent<engine::Text>();
            if (!text || text->text().empty() || !object.activeInHierarchy()) return;
            const engine::Vector2 box = engine::UiFactory::rect(object).rect().size();
            const std::string where = engine::PathInput::pathOf(&object) + " \"" + text->text() + "\"";
            // The height is that of the text wrapped at the box's width. Half a unit of slack
            // absorbs rounding: a box 40 high accepts 40.5.
            if (text->preferredHeight(box.x) > box.y + 0.5f) found.push_back(where + " is too tall");
            std::istringstream words(text->text());
            for (std::string word; words >> word;) {
                // Wrapping cannot help a single word that is wider than its box, so each word is
                // measured alone in the same font and size.
                engine::Text probe(word, text->fontSize);
                probe.font = text->font;
                if (probe.preferredWidth() > box.x + 0.5f) found.push_back(where + ": \"" + word + "\" is too wide");
            }
        },
        false);
    return found;
}

class HqTextsFitTest : public HqTest {};

TEST_F(HqTextsFitTest, ScreenRoomMenusAndChooserFitInBothLanguages) {
    newGame();
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        // The language is set before the load, so that the whole screen is built with its texts.
        Lang::setSuffix(language);
        loadHq();
        tap("Canvas/Screen/actionsPanel/foldButton");
        // The crash-test button is shown only where the content asks for it; measure it too.
        hq().crashTestButton->setActive(true);
        // The room with the most menu buttons, and the floor's stair room.
        hq().setHqActiveRoom(&hq().presidentRoom->gameObject());
        seconds(0.6f);
        EXPECT_EQ(misfits(*GameObject::find("Canvas")), std::vector<std::string>{});
        hq().setHqActiveRoom(&hq().floors().front()->connectorRoom->gameObject());
        seconds(0.6f);
        EXPECT_EQ(misfits(*GameObject::find("Canvas")), std::vector<std::string>{});
        for (const char* mode : {"build", "garage"}) {
            hq().setMenuType(mode);
            seconds(0.6f);
            EXPECT_EQ(misfits(*GameObject::find("Canvas")), std::vector<std::string>{});
        }
        // The stair room is still the active one from above, so the president's room is selected
        // again before the interior menu opens.
        hq().setHqActiveRoom(&hq().presidentRoom->gameObject());
        hq().setMenuType("interior");
        seconds(0.6f);
        EXPECT_EQ(misfits(*GameObject::find("Canvas")), std::vector<std::string>{});
        SelectVicePresidentDialog::show("vice", nullptr);
        seconds(0.6f);
        EXPECT_EQ(misfits(*GameObject::find("Canvas")), std::vector<std::string>{});
    }
}

TEST_F(HqTextsFitTest, TheChoiceOfRoomsAndTheFurnitureCatalogueFitInBothLanguages) {
    newGame();
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        Lang::setSuffix(language);
        loadHq();
        // Every kind on offer, in a slot wide enough for the double ones.
        AddRoomDialog::show(2, nullptr);
        seconds(0.6f);
        EXPECT_EQ(misfits(*GameObject::find("Canvas/AddRoomDialog")), std::vector<std::string>{});
        // Removed at once, so the dialog is not still on the canvas when the interior menu is
        // opened and measured.
        GameObject::find("Canvas/AddRoomDialog")->destroyImmediate();

        RoomHq& president = *hq().presidentRoom;
        hq().setHqActiveRoom(&president.gameObject());
        // The menu is filled from this room before it is shown; the loop below walks the
        // categories found in its roomJson.
        hq().interiorMenu->init(president);
        hq().setMenuType("interior");
        seconds(0.6f);
        for (const std::string& category : hq().interiorMenu->roomJson.keys()) {
            SCOPED_TRACE(category);
            hq().interiorMenu->refreshCategory(category);
            for (const JsonNode& item : hq().interiorMenu->selectedCategory()["items"]) {
                // The info panel's texts change with the item, so every item of the category is
                // shown and measured in turn.
                hq().interiorMenu->showInfo(item);
                EXPECT_EQ(misfits(*GameObject::find("Canvas/Screen/interiorMenu")), std::vector<std::string>{});
            }
        }
        // A plant waits for a desk, and says so.
        president.stateJson["interiors"].remove("desk");
        // The category is refreshed after the desk is removed, so that the menu is rebuilt from
        // the changed room state and can show the note.
        hq().interiorMenu->refreshCategory("plant");
        EXPECT_TRUE(exists("Canvas/Screen/interiorMenu/needNote"));
        EXPECT_EQ(misfits(*GameObject::find("Canvas/Screen/interiorMenu")), std::vector<std::string>{});
    }
}

TEST_F(HqTextsFitTest, GarageMenuAndSongSelectorFitInBothLanguages) {
    newGame();
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        Lang::setSuffix(language);
        loadHq();
        // Below ground the camera selects the garage.
        camera().transform().setPosition({0, -1, 0});
        seconds(0.6f);
        // This button belongs to the bottom panel of the selected garage, hence the wait after the
        // camera is moved below ground.
        tap("Canvas/Screen/bottomPanelRoot/customizeBus");
        seconds(0.8f);
        // Every category's items, the priced and the owned.
        for (const std::string& category : hq().garageMenu->allJson.keys()) {
            SCOPED_TRACE(category);
            hq().garageMenu->refreshCategory(category);
            seconds(0.1f);
            EXPECT_EQ(misfits(*GameObject::find("Canvas")), std::vector<std::string>{});
        }
        SongSelector* songs = SongSelector::show();
        // Asserted, not just expected, because the pointer is dereferenced below.
        ASSERT_NE(songs, nullptr);
        seconds(0.6f);
        EXPECT_EQ(misfits(*GameObject::find("Canvas")), std::vector<std::string>{});
        // The download panel with the longest title of the party's songs.
        songs->waitForLoadPanel->setActive(true);
        for (SongItem* item : songs->items()) {
            // The title is itself a language key, so it is translated first and then placed in the
            // message. Every song is tried, which covers the longest title in either language
            // without naming it.
            songs->downloadItemText->setText(Lang::text("SONG_DOWNLOADING", {Lang::text(item->json["title"].str())}));
            EXPECT_EQ(misfits(*songs->waitForLoadPanel), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace vorn::test
