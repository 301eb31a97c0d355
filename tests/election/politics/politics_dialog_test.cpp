/*
 * Drives the politics dialog with pointer drags and taps through its three steps: ideologies,
 * countries and allied parties. open() shows the dialog and keeps its answer in `result`, while
 * the helpers find the pool, slots and buttons again by path on each call, so they see the step
 * now showing. Choices gather in PoliticsDialog::uncommittedPolitics and reach the game only
 * through commit(). One test makes a first choice from nothing; the other starts from a committed
 * line and ends by cancelling.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "election/politics/politics_dialog.h"
#include "election/politics/politics_selection_item.h"
#include "engine/ui/button.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

const std::string kDialog = "Canvas/PoliticsDialog/frame/";

class PoliticsDialogTest : public CampaignTest {
protected:
    void open() {
        // Cleared so that an answer from an earlier dialog cannot pass for this one's.
        result.reset();
        PoliticsDialog::show([this](bool finished) { result = finished; });
        seconds(0.5f);
    }
    static engine::GameObject* pool() { return find(kDialog + "selectionRoot"); }
    static std::string slot(int id) { return kDialog + "selectedItems/slot" + std::to_string(id); }
    static PoliticsSelectionItem* poolItem(int position) {
        return pool()->child(position)->getComponent<PoliticsSelectionItem>();
    }
    static PoliticsSelectionItem* placed(int id) {
        // A slot has a child of its own at index 0, so a placed item is child 1 and a slot with a
        // single child counts as empty. Callers use the pointer unchecked, so they ask only for
        // slots they expect to be filled.
        engine::GameObject* s = find(slot(id));
        return s->childCount() > 1 ? s->child(1)->getComponent<PoliticsSelectionItem>() : nullptr;
    }
    static std::vector<int> poolIndexes() {
        std::vector<int> indexes;
        for (int i = 0; i < pool()->childCount(); ++i) indexes.push_back(poolItem(i)->index_);
        return indexes;
    }
    // Drags the pool's item at `position` onto slot `id` with the pointer.
    void dragToSlot(int position, int id) {
        // `position` counts what is left in the pool, not the content's numbering: once icon 0 is
        // placed, position 0 is icon 1. The path is taken before the drag, while the item is still
        // in the pool.
        const std::string item = engine::PathInput::pathOf(pool()->child(position));
        dragTo(item, slot(id));
    }
    void dragTo(const std::string& item, const std::string& target) {
        const engine::Vector2 from = engine::PathInput::screenPoint(engine::PathInput::find(item));
        const engine::Vector2 to = engine::PathInput::screenPoint(engine::PathInput::find(target));
        // drag() takes an offset from the item rather than an end point, hence the difference of
        // the two screen points.
        drag(item, to - from);
    }
    static bool enabled(const char* button) {
        return find(kDialog + button)->getComponent<engine::Button>()->interactable;
    }
    static std::string label(const char* button) { return text(kDialog + button); }
    void next() { tap(kDialog + "nextButton"); }
    void previous() { tap(kDialog + "previousButton"); }

    // Empty until the dialog answers, then true when it was finished with OK and false when it was
    // cancelled.
    std::optional<bool> result;
};

TEST_F(PoliticsDialogTest, AFirstChoiceIsMadeByDragsAndHeldUncommitted) {
    open();
    EXPECT_EQ(text(kDialog + "titleBar/titleText"), Lang::text("POLITICS_SELECTION_TITLE"));
    const int icons = ContentsData::json()["ideology"]["icons"].count();
    EXPECT_EQ(pool()->childCount(), icons);
    EXPECT_EQ(label("previousButton"), Lang::text("CANCEL"));
    EXPECT_FALSE(enabled("previousButton")) << "a first choice cannot be cancelled";
    EXPECT_FALSE(enabled("nextButton"));

    dragToSlot(2, 0);  // icon 2
    dragToSlot(0, 1);  // icon 0
    EXPECT_FALSE(enabled("nextButton"));
    dragToSlot(0, 1);  // icon 1 takes slot 1; icon 0 goes back to the pool, first again
    EXPECT_EQ(placed(1)->index_, 1);
    EXPECT_EQ(poolItem(0)->index_, 0);
    dragToSlot(0, 2);  // icon 0
    EXPECT_TRUE(enabled("nextButton"));
    // A drag that ends outside every slot puts the item back in its place in the pool.
    dragTo(engine::PathInput::pathOf(pool()->child(3)), kDialog + "titleBar");
    // With icons 0, 1 and 2 in slots, position 3 was icon 6; it is back between 5 and 7, not at
    // the end. The list expects the content to hold exactly twelve icons.
    EXPECT_EQ(poolIndexes(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));

    next();
    EXPECT_EQ(text(kDialog + "titleBar/titleText"), Lang::text("COUNRTY_SELECTION_TITLE"));
    EXPECT_EQ(label("previousButton"), Lang::text("PREVIOUS"));
    EXPECT_TRUE(enabled("previousButton"));
    EXPECT_FALSE(enabled("nextButton"));
    const std::vector<std::string> countries = ContentsData::json()["countries"].keys();
    EXPECT_EQ(pool()->childCount(), static_cast<int>(countries.size()));
    // Taking position 0 each time places the countries in key order, so slot `id` holds
    // countries[id], which the pending choice is compared with below.
    for (int id = 0; id < 2; ++id) dragToSlot(0, id);
    EXPECT_FALSE(enabled("nextButton")) << "three countries are needed";
    dragToSlot(0, 2);
    EXPECT_TRUE(enabled("nextButton"));
    next();

    EXPECT_EQ(text(kDialog + "titleBar/titleText"), Lang::text("PARTY_ALLIANCE_SELECTION_TITLE"));
    EXPECT_EQ(label("nextButton"), Lang::text("OK"));
    EXPECT_TRUE(enabled("nextButton")) << "no ally is needed";
    for (int i = 0; i < pool()->childCount(); ++i) EXPECT_NE(poolItem(i)->indexStr, CurrentGame::partyShortName());
    // The pool offers one party fewer than the game has, because the player's own is left out.
    EXPECT_EQ(pool()->childCount(), CurrentGame::partyData().count() - 1);
    next();
    seconds(0.5f);

    // Comparing the whole optional also fails when no answer came, which a plain bool could not
    // tell from a cancel.
    ASSERT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(find("Canvas/PoliticsDialog"), nullptr);
    EXPECT_FALSE(CurrentGame::hasPolitics()) << "only a won board commits";
    const JsonNode pending = PoliticsDialog::uncommittedPolitics;
    ASSERT_TRUE(pending.exists());
    // Keys are slot numbers and values are icons: the drags left icons 2, 1 and 0 in slots 0, 1
    // and 2.
    EXPECT_EQ(pending["ideology"]["0"].i(), 2);
    EXPECT_EQ(pending["ideology"]["1"].i(), 1);
    EXPECT_EQ(pending["ideology"]["2"].i(), 0);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(pending["countries"][std::to_string(id)].str(), countries[id]);
        // No ally was placed, so each party slot reads as an empty string.
        EXPECT_EQ(pending["party"][std::to_string(id)].str(), "");
    }
    const auto& sent = events->events();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().name, "select_politics");
    ASSERT_NE(sent.back().param("ideology_1"), nullptr);
    // The event numbers its slots from 1, so ideology_1 is slot 0, which holds icon 2. std::get
    // throws if the parameter is not sent as an int.
    EXPECT_EQ(std::get<int>(*sent.back().param("ideology_1")), 2);

    PoliticsDialog::commit();
    EXPECT_TRUE(CurrentGame::hasPolitics());
    EXPECT_TRUE(CurrentGame::hasPolitics("ideology", 1));
    // The lookup is by chosen value, not by slot: countries[2] is a country's key.
    EXPECT_TRUE(CurrentGame::hasPolitics("countries", countries[2]));
    EXPECT_FALSE(PoliticsDialog::uncommittedPolitics.exists());
    PoliticsDialog::commit();  // nothing pending: nothing changes
    EXPECT_TRUE(CurrentGame::hasPolitics("ideology", 2));
}

TEST_F(PoliticsDialogTest, ReopenedItShowsTheCommittedLineAndGoingBackDropsWhatWasJustPlaced) {
    const std::vector<std::string> countries = ContentsData::json()["countries"].keys();
    const std::vector<std::string> parties = CurrentGame::partyData().keys();
    // The first party that is not the player's own, since that one is never offered as an ally.
    const std::string ally = parties.front() == CurrentGame::partyShortName() ? parties[1] : parties[0];
    for (int id = 0; id < 3; ++id) {
        // The committed line is icons 5, 6, 7 and countries[3] to countries[5], away from the
        // front of the pool so that a drag from position 0 brings something new. The content must
        // have at least six countries.
        CurrentGame::setPolitics("ideology", id, JsonNode(5 + id));
        CurrentGame::setPolitics("countries", id, JsonNode(countries[3 + id]));
    }
    // Only the middle slot gets an ally, so a partly filled party step is covered too.
    CurrentGame::setPolitics("party", 1, JsonNode(ally));
    open();
    EXPECT_TRUE(enabled("previousButton"));
    EXPECT_TRUE(enabled("nextButton"));
    for (int id = 0; id < 3; ++id) EXPECT_EQ(placed(id)->index_, 5 + id);
    for (int index : poolIndexes()) EXPECT_TRUE(index < 5 || index > 7) << index;

    // Another ideology into slot 0: the committed one goes back to the pool.
    dragToSlot(0, 0);
    // Icons 5 to 7 sit in slots, so position 0 of the pool was icon 0.
    EXPECT_EQ(placed(0)->index_, 0);
    next();
    for (int id = 0; id < 3; ++id) EXPECT_EQ(placed(id)->indexStr, countries[3 + id]);
    // Going forward records the step just left, so the pending ideology is already 0 while the
    // game still has 5.
    EXPECT_EQ(PoliticsDialog::uncommittedPolitics["ideology"]["0"].i(), 0);
    previous();
    EXPECT_EQ(placed(0)->index_, 5) << "back on the ideologies, the committed line shows";
    EXPECT_EQ(PoliticsDialog::uncommittedPolitics["ideology"]["0"].i(), 5);

    // Two steps forward, from the ideologies past the countries to the allies.
    next();
    next();
    EXPECT_EQ(placed(1)->indexStr, ally);
    for (int i = 0; i < pool()->childCount(); ++i) EXPECT_NE(poolItem(i)->indexStr, ally);
    // Two steps back reach the ideologies, where the same button cancels; it is enabled there
    // because a committed line exists.
    previous();
    previous();
    previous();  // cancel
    seconds(0.5f);
    EXPECT_EQ(result, std::optional<bool>(false));
    // Cancelling leaves the game's own line as it was before the dialog opened.
    EXPECT_EQ(CurrentGame::politics()["ideology"]["0"].i(), 5);
}

}  // namespace
}  // namespace vorn::test
