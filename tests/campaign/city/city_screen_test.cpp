/*
 * Drives the city screen with scripted taps, wheel steps and touches, then reads the outcome from
 * CurrentGame, the score data and the objects in the scene. A case usually arranges the game first
 * and then loads the scene with open(), because the screen draws the plots from the stored city
 * items. Taps on an empty plot or on a building open the same chooser dialog, and choose() picks a
 * line and confirms it. Map::selectedCity ties it together: it names the city on screen and the
 * one whose stored items are checked, and it may differ from the city where the leader is.
 */
#include <gtest/gtest.h>

#include <string>

#include "campaign/city/city.h"
#include "campaign/city/city_bot.h"
#include "campaign/city/city_camera.h"
#include "campaign/city/city_items_dialog.h"
#include "campaign/city/city_screen.h"
#include "campaign/city/news_paper_dialog.h"
#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "models/model_bounds.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "state/score_utils.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

// Both prefixes end in a slash so that a child's name can be appended; the dialog itself is looked
// up without them.
constexpr const char* kDialog = "Canvas/CityItemsDialog/insideBgr/";
constexpr const char* kMessage = "Canvas/MessageDialog/insideBgr/";

// The default situation is a ruling party with a budget of 1000 looking at the city its leader is
// in. Cases that need opposition, little money or an absent leader change just that part.
class CityScreenTest : public CampaignTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since it supplies the new game that the setters below
        // adjust.
        CampaignTest::SetUp();
        CityScreen::registerScene();
        CurrentGame::setBudget(1000);
        CurrentGame::setIAmTheRuler(true);
        // This copies the name once. A later CurrentGame::setCity moves the leader but leaves the
        // shown city as it was, which several cases rely on.
        Map::selectedCity = CurrentGame::city();
    }
    // Changes to the stored items made after this call appear on screen only once City::refresh()
    // has run, so arrange the game beforehand where possible.
    void open() {
        load(std::string(SceneNames::kCity));
        seconds(0.5f);
        ASSERT_NE(City::instance.get(), nullptr);
    }
    // The id is the index into City::slots and also the slotId written into a stored building.
    static engine::GameObject* slot(int id) { return City::instance->slots[static_cast<std::size_t>(id)].get(); }
    void tapAt(engine::Vector3 world) {
        const engine::Vector3 at = CityCamera::instance->cam->worldToScreenPoint(world);
        // The click is scripted for the next frame to run, as the current one has already been
        // counted. The frames below deliver it and the half second lets a dialog finish opening.
        script().click(engine::Time::frameCount() + 1, {at.x, at.y});
        frames(3);
        seconds(0.5f);
    }
    // Works on an empty plot, whose own collider takes the tap. Once something stands there that
    // collider is off, and tapBuilding has to be used instead.
    void tapSlot(int id) { tapAt(slot(id)->transform().position()); }
    // The middle of the building's front, which stands nearest the camera.
    void tapBuilding(engine::GameObject& model) {
        auto bounds = models::worldBounds(model);
        ASSERT_TRUE(bounds);
        tapAt({bounds->centre().x, bounds->centre().y, bounds->min.z});
    }
    // A plot's building is its child tagged "interior"; null means that the plot is empty, which
    // is how demolition is checked.
    static engine::GameObject* building(int id) {
        for (engine::GameObject* child : slot(id)->children()) {
            if (child->tag() == "interior") return child;
        }
        return nullptr;
    }
    // The argument is the suffix of the line's object name: a building's name when building or
    // announcing, such as "library", or an action's index when a building was tapped, such as "1".
    // The line must be tapped first, because okButton does not exist until one is chosen.
    void choose(const std::string& line) {
        tap(std::string(kDialog) + "contents/CityItemsDialogItem_" + line);
        tap(std::string(kDialog) + "okButton");
        seconds(0.6f);
    }
    // Gives a node that is not an object when the shown city has no such building, so cases test
    // isObject() rather than compare with null.
    static JsonNode stored(const std::string& name) { return CurrentGame::getCityItems(Map::selectedCity, name); }
    static float datum(const char* tag) { return ScoreUtils::scoresData()[tag].n(); }
    // A name that is not listed gives an empty node and no failure here.
    static JsonNode dialogEntry(const std::string& name) {
        for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) {
            if (entry["name"].str() == name) return entry;
        }
        return JsonNode();
    }
    // The index is the same number that choose() takes, so action("library", 1) describes the line
    // picked by choose("1").
    static JsonNode action(const std::string& building, int index) {
        return ContentsData::jsonMap()["cityItemsActions"][building]["actions"][index];
    }
};

// Follows one library through its whole life on plot 0. The expected budget is built up from the
// first reading, less the building, then less the upgrade, then less the demolition, so a price
// taken twice at any step shows up at once.
TEST_F(CityScreenTest, ARulingPartyBuildsUpgradesAndDemolishesEachPaidOnceAndStored) {
    CurrentGame::setCity("ADANA");  // the campaign action wants the leader here; upgrades do not
    open();
    const int budget = CurrentGame::budget();
    const int lines = summaryLines();
    tapSlot(0);
    ASSERT_TRUE(exists("Canvas/CityItemsDialog"));
    EXPECT_FALSE(exists(std::string(kDialog) + "okButton"));  // until a line is chosen
    EXPECT_FALSE(exists(std::string(kDialog) + "contents/CityItemsDialogItem_school"));  // a big slot's
    choose("library");
    const int libraryPrice = dialogEntry("library")["price"].i();
    EXPECT_EQ(CurrentGame::budget(), budget - libraryPrice);
    ASSERT_TRUE(stored("library").isObject());
    EXPECT_EQ(stored("library")["slotId"].i(), 0);
    // Building has a daily counter of its own, while the upgrade and the demolition below count as
    // events: 1 after the first, 2 after the second.
    EXPECT_EQ(CurrentGame::buildingsDoneThisDay(), 1);
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_FLOAT_EQ(datum("buildings"), static_cast<float>(libraryPrice));
    ASSERT_NE(building(0), nullptr);
    EXPECT_EQ(building(0)->name(), "library");
    // An occupied plot must not take taps itself; the collider is expected back on after the
    // demolition.
    EXPECT_FALSE(slot(0)->getComponent<engine::BoxCollider>()->enabled());
    // Measured now because the upgrade changes what stands on the plot, and the lower height could
    // not be read afterwards.
    const float lowHeight = models::worldBounds(*building(0))->size().y;

    tapBuilding(*building(0));
    ASSERT_TRUE(exists("Canvas/CityItemsDialog"));
    choose("1");  // the first upgrade
    const int upgrade = action("library", 1)["price"].i();
    EXPECT_EQ(CurrentGame::budget(), budget - libraryPrice - upgrade);
    EXPECT_EQ(stored("library")["level"].i(), action("library", 1)["level"].i());
    EXPECT_EQ(CurrentGame::eventsDoneThisDay(), 1);
    EXPECT_FLOAT_EQ(datum("buildingUpgrade"), static_cast<float>(upgrade));
    ASSERT_NE(building(0), nullptr);
    EXPECT_GT(models::worldBounds(*building(0))->size().y, lowHeight) << "a higher level stands taller";

    tapBuilding(*building(0));
    const JsonNode demolish = action("library", 3);
    // Pins the meaning of index 3 in the contents data, so that reordering the actions fails here
    // and not in the checks that follow.
    ASSERT_EQ(demolish["action"].str(), "deleteCityBuilding");
    choose("3");
    EXPECT_FALSE(stored("library").isObject());
    EXPECT_EQ(building(0), nullptr);
    EXPECT_TRUE(slot(0)->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(CurrentGame::eventsDoneThisDay(), 2);
    EXPECT_EQ(CurrentGame::budget(), budget - libraryPrice - upgrade - demolish["price"].i());
    EXPECT_EQ(summaryLines(), lines + 1) << "actions add no summary line";
}

// Covers two things a price of 0 could hide: the building still enters the score data, as 1 where
// a paid one enters its price, and its effects still reach the day's budget and votes.
TEST_F(CityScreenTest, AFreeBuildingCountsOnceAndTheDayCyclePaysItsEffects) {
    CurrentGame::setCity("ADANA");
    Map::selectedCity = "ADANA";  // no buildings yet
    open();
    // Taken before the park exists, so that the difference further down is the park's part alone,
    // whatever the salaries and other income come to.
    const int dayBefore = dayBudgetChange();
    const int budget = CurrentGame::budget();
    tapSlot(1);
    ASSERT_EQ(dialogEntry("park")["price"].i(), 0);
    choose("park");
    EXPECT_EQ(CurrentGame::budget(), budget);
    EXPECT_FLOAT_EQ(datum("buildings"), 1.0f);
    const JsonNode effects = ContentsData::jsonMap()["cityItemsEffects"]["park"];
    // The first entry of the budget effect is the one for a park that has not been upgraded.
    EXPECT_EQ(dayBudgetChange() - dayBefore, effects["budget"][0].i());
    // The same day with and without the park, on the same draws: the park's votes show.
    const JsonNode withPark = CurrentGame::json().deepCopy();
    // Both days are played from this same seed. Without it the random draws of the two runs would
    // differ and could outweigh the park's votes.
    engine::Random::seed(kSeed);
    CurrentGame::nextDay();
    const float shareWith = CampaignTest::share("ADANA");
    // Puts back the state from before the first day; the park is then removed, so it is the only
    // difference between the two runs. The snapshot is copied again so that the second day cannot
    // alter it.
    CurrentGame::setJson(withPark.deepCopy());
    CurrentGame::removeCityItem("ADANA", "park");
    engine::Random::seed(kSeed);
    CurrentGame::nextDay();
    EXPECT_GT(shareWith, CampaignTest::share("ADANA"));
}

// The limit is checked when the plot is tapped: the third tap brings the message and no chooser,
// so nothing can be picked or paid.
TEST_F(CityScreenTest, TheDailyLimitRefusesTheNextBuildingWithItsMessage) {
    open();
    const int most = ContentsData::commonParams()["maxBuildingsPerDay"].i();
    tapSlot(0);
    choose("clinic");
    tapSlot(1);
    choose("market");
    // Ties the case to the contents data. The two buildings above must use up the limit exactly,
    // so a limit other than 2 stops the case here.
    ASSERT_EQ(CurrentGame::buildingsDoneThisDay(), most);
    const int budget = CurrentGame::budget();
    tapSlot(2);
    EXPECT_FALSE(exists("Canvas/CityItemsDialog"));
    EXPECT_EQ(text(std::string(kMessage) + "messageText"), Lang::text("MAX_BULDINGS_PER_DAY", {most}));
    EXPECT_EQ(CurrentGame::budget(), budget);
}

// In opposition a tap on an empty plot first explains the refusal, and accepting that message
// leads on to the chooser for announcements. An announcement costs newsPrice, raises the party's
// share in the city and leaves the plot empty.
TEST_F(CityScreenTest, AnOppositionPartyCanOnlyAnnounce) {
    CurrentGame::setIAmTheRuler(false);
    open();
    const float share = CampaignTest::share(Map::selectedCity);
    const int budget = CurrentGame::budget();
    tapSlot(4);  // a big slot
    EXPECT_EQ(text(std::string(kMessage) + "messageText"), Lang::text("MUST_BE_RULER_FOR_BUILD"));
    tap(std::string(kMessage) + "buttons/okButton");
    seconds(0.6f);
    ASSERT_TRUE(exists("Canvas/CityItemsDialog"));
    EXPECT_FALSE(exists(std::string(kDialog) + "contents/CityItemsDialogItem_park"));
    EXPECT_EQ(text(std::string(kDialog) + "contents/CityItemsDialogItem_hospital/infoText"),
              Lang::text("CITY_BUILDING_NEWS_INFO"));
    EXPECT_EQ(text(std::string(kDialog) + "contents/CityItemsDialogItem_hospital/priceArea/priceText"),
              std::to_string(dialogEntry("hospital")["newsPrice"].i()));
    choose("hospital");
    EXPECT_EQ(CurrentGame::budget(), budget - dialogEntry("hospital")["newsPrice"].i());
    EXPECT_FALSE(stored("hospital").isObject());
    EXPECT_EQ(building(4), nullptr);
    // An announcement uses up an event and not a building, so it does not touch the daily building
    // limit.
    EXPECT_EQ(CurrentGame::eventsDoneThisDay(), 1);
    EXPECT_EQ(CurrentGame::buildingsDoneThisDay(), 0);
    EXPECT_GT(CampaignTest::share(Map::selectedCity), share);
    EXPECT_FLOAT_EQ(datum("buildingNews"), static_cast<float>(dialogEntry("hospital")["newsPrice"].i()));
    ASSERT_TRUE(exists("Canvas/NewsPaperDialog"));
    const std::string party = CurrentGame::partyShortName();
    EXPECT_EQ(text("Canvas/NewsPaperDialog/insideBgr/titleText"),
              Lang::text("CITY_BULDING_NEWSPAPER_TITLE", {party, Map::selectedCity}));
    // The newspaper holds the game clock at 0 while it is open, and closing it must set the clock
    // going again, which the last check confirms.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    seconds(1.0f);  // the spin
    tap("Canvas/NewsPaperDialog/insideBgr/closeButton");
    seconds(0.6f);
    EXPECT_FALSE(exists("Canvas/NewsPaperDialog"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Two refusals with different causes, an absent leader and a party out of government. In both the
// budget must stay at its first reading, which shows that the condition is tested before the price
// is taken.
TEST_F(CityScreenTest, ARefusedActionIsRefusedBeforeItsPriceAndCountsNothing) {
    open();
    ASSERT_EQ(CurrentGame::city(), Map::selectedCity);
    // Moves the leader away while the screen still shows the old city, which is what the campaign
    // action objects to.
    CurrentGame::setCity("VAN");
    // The office hangs under officeRoot and not on one of the numbered plots, so slot() and
    // building() cannot reach it.
    engine::GameObject* office = City::instance->officeRoot->children().front();
    const int budget = CurrentGame::budget();
    tapBuilding(*office);
    ASSERT_TRUE(exists("Canvas/CityItemsDialog"));
    choose("0");  // the campaign needs the leader in the city
    EXPECT_EQ(text(std::string(kMessage) + "messageText"), Lang::text("MUST_THERE_TO_DO_THIS"));
    EXPECT_FALSE(exists("Canvas/CityItemsDialog"));
    EXPECT_EQ(CurrentGame::budget(), budget);
    EXPECT_EQ(CurrentGame::eventsDoneThisDay(), 0);
    tap(std::string(kMessage) + "buttons/okButton");
    seconds(0.6f);

    // In opposition a park's upgrade wants the government.
    JsonNode park = ContentsData::jsonMap()["cityItems"]["park"].deepCopy();
    // Writing the park straight into the stored items skips the price, the ruler check and the
    // daily counter, so the readings taken earlier still hold.
    park.add("slotId", 1);
    CurrentGame::setCityItem(Map::selectedCity, park);
    CurrentGame::setIAmTheRuler(false);
    // Needed because the park was stored after the scene had been drawn; without it there would be
    // no model to tap.
    City::instance->refresh();
    frames(2);
    ASSERT_TRUE(action("park", 1)["mustRuler"].b());
    tapBuilding(*building(1));
    choose("1");
    EXPECT_EQ(text(std::string(kMessage) + "messageText"), Lang::text("MUST_BE_RULER"));
    EXPECT_EQ(CurrentGame::budget(), budget);
    EXPECT_EQ(stored("park")["level"].i(), 0);
}

TEST_F(CityScreenTest, AnUpgradeIsOfferedAndRunOnlyAboveTheBuildingsLevel) {
    const std::string line = std::string(kDialog) + "contents/CityItemsDialogItem_";
    // This node shares its data with the running game: add() below changes the stored level
    // directly, and the case uses that to alter the level while a dialog is open.
    JsonNode office = stored("office");
    ASSERT_TRUE(office.isObject());
    office.add("level", 2);
    open();
    const int budget = CurrentGame::budget();
    tapBuilding(*City::instance->officeRoot->children().front());
    ASSERT_TRUE(exists("Canvas/CityItemsDialog"));
    for (int index = 0; index < 4; ++index) {
        const JsonNode offered = action("office", index);
        // At level 2 an upgrade to level 2 or lower must be missing from the list, while one to
        // level 3 is offered. Actions that are not upgrades are listed at any level.
        const bool lower = offered["action"].str() == "upgradeBuilding" && offered["level"].i() <= 2;
        EXPECT_EQ(exists(line + std::to_string(index)), !lower) << "action " << index;
    }
    tap(std::string(kDialog) + "cancelButton");
    seconds(0.6f);

    // A level reached while the chooser was open is refused before its price is taken.
    office.add("level", 0);
    tapBuilding(*City::instance->officeRoot->children().front());
    ASSERT_TRUE(exists(line + "2"));
    // The line on screen was listed at level 0, so just the check made on confirming can catch
    // this change.
    office.add("level", 3);
    choose("2");
    EXPECT_FALSE(exists("Canvas/CityItemsDialog"));
    EXPECT_EQ(CurrentGame::budget(), budget);
    EXPECT_EQ(stored("office")["level"].i(), 3);

    // And the rules refuse it by themselves.
    City::runAction(action("office", 1), "office");
    EXPECT_EQ(stored("office")["level"].i(), 3);
    EXPECT_EQ(CurrentGame::eventsDoneThisDay(), 0);
    // Asks whether the tag exists at all, since a refused upgrade must not even leave a zero entry
    // behind.
    EXPECT_FALSE(ScoreUtils::scoresData().HasField("buildingUpgrade"));
}

// Too little money is treated differently from a refused action: the message appears while the
// chooser stays open, so the player can still pick another line.
TEST_F(CityScreenTest, AShortBudgetAsksAndKeepsTheDialogOpen) {
    CurrentGame::setBudget(10);
    open();
    tapSlot(7);
    choose("stadium");
    EXPECT_TRUE(exists("Canvas/CityItemsDialog"));
    EXPECT_EQ(text(std::string(kMessage) + "messageText"), Lang::text("NOT_ENOUGH_BUDGET"));
    EXPECT_EQ(CurrentGame::budget(), 10);
    EXPECT_FALSE(stored("stadium").isObject());
}

// The stored items may name a building that the contents data does not know. Such an entry must
// not break the screen or block its plot: no model stands there, the collider stays on and
// getSlotJsonItem reports nothing.
TEST_F(CityScreenTest, TheOfficeModelFollowsItsLevelAndAnUnknownBuildingLeavesItsSlotEmpty) {
    JsonNode office = stored("office");
    ASSERT_TRUE(office.isObject());
    // Set before open() so that the first drawing of the office already uses level 3, whose model
    // is named office3.
    office.add("level", 3);
    JsonNode gone = JsonNode::object();
    gone.add("name", "casino");
    gone.add("level", 0);
    gone.add("slotId", 2);
    CurrentGame::setCityItem(Map::selectedCity, gone);
    open();
    ASSERT_EQ(City::instance->officeRoot->children().size(), 1u);
    EXPECT_EQ(City::instance->officeRoot->children().front()->name(), "office3");
    EXPECT_EQ(building(2), nullptr);
    EXPECT_TRUE(slot(2)->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(City::instance->getSlotJsonItem(2).isObject());
    // The object that holds the office is not a plot, and -1 is the answer for that.
    EXPECT_EQ(City::instance->getSlotId(*City::instance->officeRoot), -1);

    // Building there replaces the stale entry.
    tapSlot(2);
    choose("market");
    EXPECT_FALSE(stored("casino").isObject());
    EXPECT_EQ(City::instance->getSlotJsonItem(2)["name"].str(), "market");
}

// The chooser leaves out what the city already has, whichever plot it stands on. The hospital,
// which could go on the same kind of plot, must still be listed, so the list has not simply come
// up empty.
TEST_F(CityScreenTest, ABuiltEntryIsNotOfferedAgainForAnotherSlot) {
    open();
    tapSlot(4);
    choose("school");
    tapSlot(5);
    ASSERT_TRUE(exists("Canvas/CityItemsDialog"));
    EXPECT_FALSE(exists(std::string(kDialog) + "contents/CityItemsDialogItem_school"));
    EXPECT_TRUE(exists(std::string(kDialog) + "contents/CityItemsDialogItem_hospital"));
    tap(std::string(kDialog) + "cancelButton");
    seconds(0.6f);
    EXPECT_FALSE(exists("Canvas/CityItemsDialog"));
    EXPECT_EQ(CurrentGame::buildingsDoneThisDay(), 1);
}

// A step that would cross a limit is taken back whole instead of being cut short at the limit. The
// camera can therefore come to rest a little before it, and the margin of 2.6 leaves room for that
// last step.
TEST_F(CityScreenTest, AWheelStepPastTheZoomLimitsIsUndone) {
    open();
    CityCamera& camera = *CityCamera::instance;
    for (int i = 0; i < 30; ++i) {
        script().scroll(engine::Time::frameCount() + 1, {0, 1});
        frames(1);
        // Checked after every step, so that passing the limit for a single frame would also be
        // noticed.
        EXPECT_GE(camera.distance(), camera.limits.minZ - 0.01f);
    }
    EXPECT_LT(camera.distance(), camera.limits.minZ + 2.6f);
    for (int i = 0; i < 30; ++i) {
        script().scroll(engine::Time::frameCount() + 1, {0, -1});
        frames(1);
        EXPECT_LE(camera.distance(), camera.limits.maxZ + 0.01f);
    }
    EXPECT_GT(camera.distance(), camera.limits.maxZ - 2.6f);
}

// Every text of the screen, its choosers and the newspaper fits its box in both languages.
TEST_F(CityScreenTest, TheTextsFitInTurkishAndInEnglish) {
    const auto allFit = [](const char* path) {
        engine::GameObject* root = engine::GameObject::find(path);
        EXPECT_NE(root, nullptr) << path;
        // Leaves after recording the failure, so the remaining texts and languages are still
        // checked.
        if (!root) return;
        for (engine::Text* label : root->getComponentsInChildren<engine::Text>()) {
            EXPECT_TRUE(textFits(*label)) << label->gameObject().name() << ": " << label->text();
        }
    };
    const auto closeChooser = [this] {
        tap(std::string(kDialog) + "cancelButton");
        seconds(0.6f);
    };
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        // Set before the screen and dialogs are opened, so that their labels are filled in this
        // language.
        Lang::setSuffix(language);
        for (bool ruler : {true, false}) {
            CurrentGame::setIAmTheRuler(ruler);
            open();
            allFit("Canvas/Screen");
            allFit("Canvas/titleBar");
            for (int type = 1; type <= 3; ++type) {
                // The choosers for building and for announcing carry different texts, so both are
                // walked through. No callback is needed because closeChooser cancels each of them.
                ruler ? CityItemsDialog::show(type, nullptr) : CityItemsDialog::showNews(type, nullptr);
                seconds(0.5f);
                allFit("Canvas/CityItemsDialog");
                closeChooser();
            }
        }
        for (const std::string& building : ContentsData::jsonMap()["cityItemsActions"].keys()) {
            CityItemsDialog::showActions(building, nullptr);
            seconds(0.5f);
            allFit("Canvas/CityItemsDialog");
            closeChooser();
        }
        // A long city name with a letter outside ASCII puts the headline under more strain than a
        // short one would.
        NewsPaperDialog::showBuiding(CurrentGame::partyName(), "KAHRAMANMARAŞ", Lang::text("CITY_ITEM_UNIVERSITY"));
        seconds(1.2f);
        allFit("Canvas/NewsPaperDialog");
        tap("Canvas/NewsPaperDialog/insideBgr/closeButton");
        seconds(0.6f);
    }
    // The language is static state, so it is put back to English before the case ends.
    Lang::setSuffix("en");
}

// The bot builds in government and announces in opposition, through taps alone, at any skill;
// with a plan it announces the building named or runs the office's campaign.
TEST_F(CityScreenTest, TheBotBuildsOrAnnouncesThroughTaps) {
    using Plan = CityBot::Plan;
    struct Case {
        float skill;
        bool ruler;
        Plan plan;
        int price;  // what the plan costs, 0 for no plan
    };
    const JsonNode campaign = action("office", 0);
    // The plan below names the office's campaign by its index "0"; this makes sure that the line
    // is still the campaign.
    ASSERT_EQ(campaign["action"].str(), "forVote");
    JsonNode school;
    for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) {
        if (entry["name"].str() == "school") school = entry;
    }
    ASSERT_TRUE(school.isObject());
    // The first two rows build as the ruling party at both ends of the skill range, the next two
    // announce without a plan, and the last two follow a plan whose exact price is known.
    for (const Case c : {Case{1.0f, true, {}, 0}, Case{0.0f, true, {}, 0}, Case{1.0f, false, {}, 0}, Case{0.2f, false, {}, 0},
                         Case{0.2f, false, {Plan::Kind::Announce, "school"}, school["newsPrice"].i()},
                         Case{1.0f, false, {Plan::Kind::Campaign, "0"}, campaign["price"].i()}}) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << (c.ruler ? " ruling" : " in opposition") << " plan "
                                        << static_cast<int>(c.plan.kind));
        // The previous row has spent money and used up daily counters in the same game, so each
        // row starts again from the original one and then applies its own budget and role.
        restoreGame();
        CurrentGame::setBudget(1000);
        CurrentGame::setIAmTheRuler(c.ruler);
        Map::selectedCity = CurrentGame::city();
        open();
        ASSERT_TRUE(stored("office").isObject()) << "the leader's city has the party's office";
        const int budget = CurrentGame::budget();
        // Kept for a comparison by difference, since the city already holds the party's office.
        const int items = CurrentGame::getCityItems(Map::selectedCity, "").count();
        const float share = CurrentGame::Map()[Map::selectedCity]["votes"][CurrentGame::partyShortName()].n();
        auto* bot = engine::GameObject::create("bot")->addComponent<CityBot>(script(), c.skill);
        bot->setPlan(c.plan);
        // The cap of 900 frames turns a bot that gets stuck into a failure at the next line
        // instead of an endless loop.
        for (int i = 0; i < 900 && !bot->finished(); ++i) frames(1);
        ASSERT_TRUE(bot->finished());
        const int built = CurrentGame::getCityItems(Map::selectedCity, "").count() - items;
        if (c.ruler) {
            EXPECT_EQ(built, 1);
            EXPECT_EQ(CurrentGame::buildingsDoneThisDay(), 1);
            // The skilled player takes the dearest plot-0 building; the unsure one the first (free) one.
            EXPECT_EQ(c.skill >= 0.5f, CurrentGame::budget() < budget);
        } else {
            EXPECT_EQ(built, 0);
            EXPECT_EQ(CurrentGame::eventsDoneThisDay(), 1);
            EXPECT_LT(CurrentGame::budget(), budget);
            // The bot has to close the newspaper itself before it may report that it has finished.
            EXPECT_FALSE(exists("Canvas/NewsPaperDialog"));
        }
        if (c.price > 0) {
            EXPECT_EQ(CurrentGame::budget(), budget - c.price) << "the planned line and nothing else";
            EXPECT_GT(CurrentGame::Map()[Map::selectedCity]["votes"][CurrentGame::partyShortName()].n(), share);
        }
    }
}

TEST_F(CityScreenTest, APinchPastTheZoomLimitsIsUndone) {
    open();
    CityCamera& camera = *CityCamera::instance;
    const engine::Vector2 middle{kWidth / 2.0f, kHeight / 2.0f};
    // Fingers spread apart from the middle of the square: nearer, never nearer than minZ.
    const auto pinch = [&](float from, float to, auto check) {
        // The two values are each finger's distance from the middle, so the gap is twice as wide.
        // From 40 to 400 in 40 steps each finger moves 9 pixels a frame, and the distance is
        // checked after each move.
        long long frame = engine::Time::frameCount() + 1;
        script().touchBegin(frame, 1, middle - engine::Vector2{from, 0});
        script().touchBegin(frame, 2, middle + engine::Vector2{from, 0});
        frames(2);
        const int steps = 40;
        for (int i = 1; i <= steps; ++i) {
            const float spread = from + (to - from) * static_cast<float>(i) / steps;
            frame = engine::Time::frameCount() + 1;
            script().touchMove(frame, 1, middle - engine::Vector2{spread, 0});
            script().touchMove(frame, 2, middle + engine::Vector2{spread, 0});
            frames(1);
            check(camera.distance());
        }
        // Both fingers are lifted so that the next pinch begins as a new gesture.
        frame = engine::Time::frameCount() + 1;
        script().touchEnd(frame, 1);
        script().touchEnd(frame, 2);
        frames(2);
    };
    const float start = camera.distance();
    pinch(40.0f, 400.0f, [&](float d) { EXPECT_GE(d, camera.limits.minZ - 0.01f); });
    EXPECT_LT(camera.distance(), start);
    // Closing the fingers from 400 to 20 moves the camera away again, so this time the far limit
    // is the one at risk.
    pinch(400.0f, 20.0f, [&](float d) { EXPECT_LE(d, camera.limits.maxZ + 0.01f); });
    EXPECT_GT(camera.distance(), camera.limits.minZ + 1.0f);
    EXPECT_FALSE(exists("Canvas/CityItemsDialog")) << "a pinch taps nothing";
}

TEST_F(CityScreenTest, BackGoesToTheMap) {
    open();
    tap("Canvas/backButton");
    frames(3);
    EXPECT_EQ(scene(), std::string(SceneNames::kMap));
}

}  // namespace
}  // namespace vorn::test
