/*
 * Runs the customize screen: a menu type picks which panels show, and clicks in them write the
 * choice to CurrentGame and then to the figure or flag on stage. selectMenuType starts the
 * switchMenu coroutine, which clears the old menu, waits and fills the new one. In the leader
 * editor the data narrows from class to category to detail to colour strips, and opening a level
 * rebuilds the lists below it from the stored slots. The buttons leave through SceneTransition,
 * for some of them after a check of names or ownership. Callbacks hold handles, because the screen
 * or figure may be gone when they run.
 */
#include "party/customize/customize.h"

#include <algorithm>

#include "core/analytics_utils.h"
#include "core/scene_transition.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "hq/building/hq.h"
#include "party/avatar/leader.h"
#include "party/avatar/leader_choices.h"
#include "party/customize/buy_leader_dialog.h"
#include "party/customize/customize_items.h"
#include "party/customize/customize_layout.h"
#include "party/customize/name_rules.h"
#include "party/logo/party_flag.h"
#include "party/menu/party_creator.h"
#include "party/menu/real_leader_item.h"
#include "party/menu/real_party_item.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/scene_names.h"
#include "state/stocks.h"
#include "ui/buy_dialog.h"
#include "ui/message_dialog.h"
#include "ui/my_transform_extensions.h"

namespace vorn {

using engine::GameObject;
using engine::Vector3;

engine::Handle<Customize> Customize::instance;

namespace {

constexpr float kMenuSwitchSeconds = 0.2f;
constexpr float kMenuWaitSeconds = 0.3f;
constexpr float kCameraSeconds = 0.2f;
constexpr float kCloseUpSeconds = 0.5f;
constexpr float kStripSeconds = 0.3f;
constexpr float kStripStep = 130;
constexpr float kGenderFadeSeconds = 0.3f;
constexpr float kLockDelay = 0.5f;
constexpr float kCameraZ = -6;
constexpr float kFlagDropHeight = 5;
constexpr float kFlagDropSeconds = 1;
constexpr float kFlagHideSeconds = 0.3f;

bool isLeaderEditMenu(std::string_view type) {
    return type == "customLeader" || type == "changeCustomLeader" || type == "changeOnlyCustomLeader";
}

bool isCustomTag(std::string_view tag) { return tag == "male" || tag == "female"; }

AnalyticsUtils* analytics() { return AnalyticsUtils::current(); }

JsonNode leaders() { return ContentsData::json()["leaders"]; }

// The content's first real leader of the party, or of any party when `party` is empty.
std::string firstRealLeader(std::string_view party) {
    const JsonNode all = leaders();
    for (const std::string& tag : all.keys()) {
        const JsonNode entry = all[tag];
        if (entry.isTrue("type", "real") && (party.empty() || entry["party"].str() == party)) return tag;
    }
    return {};
}

}  // namespace

void Customize::registerScene() {
    BuyLeaderDialog::registerTemplate();
    engine::SceneRegistry::add(std::string(SceneNames::kCustomize), [] { CustomizeLayout::build(); });
}

JsonNode Customize::leaderEntry(const std::string& tag) const { return leaders()[tag]; }

std::string Customize::shownLeaderTag() const { return CurrentGame::leaderTag(); }

JsonNode Customize::shownCategory(std::string_view key) const {
    return LeaderChoices::findCategory(leaderEntry(shownLeaderTag()), key);
}

void Customize::start() {
    // onBackButtonClick sets this again when it returns a running game to the HQ scene;
    // onContinueGameButton leaves it false.
    HQ::showStartCutScene = false;
    if (!CurrentGame::canContinueGame()) {
        selectMenuType("customLeader");
        return;
    }
    // A running game opens on its own kind of leader. continueLeaderTag is set before the menu
    // starts, because changeRealLeader takes its leader from there: the stored real one, or for a
    // custom leader the first real leader of the same party. Without such a leader the menu type
    // is changeOnlyCustomLeader.
    const std::string tag = CurrentGame::leaderTag();
    if (!isCustomTag(tag)) {
        continueLeaderTag = tag;
        selectMenuType("changeRealLeader");
    } else if (const std::string real = firstRealLeader(CurrentGame::partyShortName()); !real.empty()) {
        continueLeaderTag = real;
        selectMenuType("changeCustomLeader");
    } else {
        selectMenuType("changeOnlyCustomLeader");
    }
}

// --- menus ---

void Customize::selectMenuType(std::string_view _type) {
    menuType = std::string(_type);
    if (engine::Text* title = selectTitleText.get()) {
        // The test is on the type's text with a capital L, so customLeader and changeRealLeader
        // both match and realParty does not. update() decides by the same text whether the figure
        // can be turned, so a new type name has to follow this.
        title->setText(Lang::text(menuType.find("Leader") != std::string::npos ? "SELECT_LEADER" : "SELECT_PARTY"));
    }
    // A switch still in its wait would otherwise go on and prepare the old menu over the new one.
    if (menuRoutine_.isRunning()) stopRoutine(menuRoutine_);
    menuRoutine_ = startRoutine(switchMenu(menuType));
}

// An object can be listed under several menu types. Those of the new type are gathered first and
// everything else is switched off, so an object shared by the old and new menus stays on and is
// not faded in again. A type with no entry gets an empty list and hides every listed object.
void Customize::showMenuObjects(const std::string& type) {
    std::vector<GameObject*> shown;
    for (const auto& object : menuObjects[type]) {
        if (GameObject* o = object.get()) shown.push_back(o);
    }
    for (auto& [name, objects] : menuObjects) {
        for (const auto& object : objects) {
            GameObject* o = object.get();
            if (!o) continue;
            const bool show = std::find(shown.begin(), shown.end(), o) != shown.end();
            if (show && !o->activeSelf()) {
                o->setActive(true);
                if (auto* group = o->getComponent<engine::CanvasGroup>()) {
                    group->setAlpha(0);
                    engine::Tweens::fade(*o, 1.0f, kMenuSwitchSeconds).setRealTime();
                }
            } else if (!show) {
                o->setActive(false);
            }
        }
    }
}

// Runs in two halves. The first, at once, removes the figure, flag and colour strips and swaps the
// panels; the second, after the wait, fills the new menu. The type is taken by value, so the
// coroutine's own frame keeps it past the wait.
engine::Routine Customize::switchMenu(std::string type) {
    Leader::destroy();
    hideFlag();
    hideColorTableItems();
    showMenuObjects(type);
    if (GameObject* buy = buyLeaderButton.get()) buy->setActive(false);
    // Only a locked real leader holds the way on back; every menu starts with it open.
    if (engine::Button* b = continueGameButton.get()) b->interactable = true;
    if (engine::Button* b = saveStartRealLeaderButton.get()) b->interactable = true;
    // Real seconds, so a time scale of 0 does not stop the switch. The 0.3 seconds equal the time
    // the flag needs to shrink and the strips need to slide back.
    co_await engine::WaitRealSeconds{kMenuWaitSeconds};

    if (GameObject* platform = leaderPlatform.get()) platform->setActive(type != "customParty");
    if (type == "customParty") {
        // bodyCamPos is the menu's view of the whole figure. It is kept as well as used below,
        // because prepareDetailItems returns to it after a close-up.
        bodyCamPos = {-0.5f, 1, kCameraZ};
        if (PartyCreator* creator = partyCreator.get()) creator->generateFromJson();
        prepareCustomPartyCategoryItems(0);
        // The party panel shows the name itself.
        setBackgroundText("");
    } else if (isLeaderEditMenu(type)) {
        bodyCamPos = {-0.7f, 1, kCameraZ};
        // Read before onGenderClick below overwrites the stored tag with male or female.
        const std::string stored = CurrentGame::leaderTag();
        if (engine::InputField* field = inputLeaderName.get()) {
            // In changeCustomLeader with a real leader stored, the field starts empty, so the real
            // name is not taken over for the custom leader. In the other cases it shows the stored
            // name.
            field->setText(type == "changeCustomLeader" && !isCustomTag(stored) ? std::string() : CurrentGame::leaderName());
        }
        // A real leader's tag says nothing of the gender: the custom leader starts as the last one chosen, else male.
        const std::string tag = !tempLeaderTag.empty() ? tempLeaderTag : isCustomTag(stored) ? stored : "male";
        onGenderClick(tag == "male" ? 0 : 1);
    } else if (type == "realLeader" || type == "changeRealLeader") {
        bodyCamPos = {0, 1, kCameraZ};
        std::string tag = type == "realLeader" ? firstRealLeader("") : continueLeaderTag;
        if (!isCustomTag(CurrentGame::leaderTag()) && type == "realLeader") tag = CurrentGame::leaderTag();
        // The tag goes in first: the name, the lock and the flag below read the leader from
        // CurrentGame. An empty tag, when the content has no real leader, leaves the stored one.
        if (!tag.empty()) CurrentGame::setLeaderTag(tag);
        prepareRealLeaderItems();
        spawnLeader(false);
        setRealLeaderLock();
        dropFlag(ContentsData::json()["parties"][leaderEntry(CurrentGame::leaderTag())["party"].str()]["icon"].str());
    } else if (type == "realParty") {
        bodyCamPos = {0, 1, kCameraZ};
        spawnLeader(false);
        prepareRealPartyItems(0, true);
        dropFlag(ContentsData::json()["parties"][0]["icon"].str());
    }
    moveCamera(bodyCamPos, kCameraSeconds);
}

void Customize::moveCamera(Vector3 to, float seconds) {
    engine::Camera* cam = mainCam.get();
    if (!cam) return;
    engine::Tweens::kill(cam->gameObject());
    engine::Tweens::move(cam->gameObject(), to, seconds).setEase(engine::Ease::OutQuad);
}

void Customize::spawnLeader(bool openEditor) {
    GameObject* stage = leaderStage.get();
    if (!stage) return;
    Leader* leader = Leader::spawn(stage);
    engine::Handle<Customize> self(this);
    // The editor needs the finished avatar, since prepareDetailItems asks it for recipe pictures
    // and joint positions. The callback may come after the screen has closed, hence the handle.
    leader->onAvatarReady([self, openEditor] {
        Customize* screen = self.get();
        if (!screen) return;
        if (openEditor) screen->prepareLeaderEdit(0);
    });
}

void Customize::dropFlag(std::string_view source) {
    PartyFlag* flag = partyFlag.get();
    if (!flag) return;
    GameObject& object = flag->gameObject();
    // A shrink begun by hideFlag must not go on, or its end would switch the flag off after it has
    // dropped in.
    engine::Tweens::kill(object);
    object.setActive(true);
    flag->set(source);
    // hideFlag shrinks the flag towards 0 and leaves it so; the full size has to be set again
    // before the drop from 5 to 0.
    object.transform().setLocalScale({1, 1, 1});
    object.transform().setLocalPosition({0, kFlagDropHeight, 0});
    engine::Tweens::localMoveY(object, 0.0f, kFlagDropSeconds).setEase(engine::Ease::OutBounce);
}

void Customize::hideFlag() {
    PartyFlag* flag = partyFlag.get();
    if (!flag || !flag->gameObject().activeSelf()) return;
    engine::Handle<GameObject> object(&flag->gameObject());
    engine::Tweens::kill(*object);
    engine::Tweens::scale(*object, 0.0f, kFlagHideSeconds).onComplete([object] {
        if (GameObject* o = object.get()) o->setActive(false);
    });
}

void Customize::clearChildren(GameObject* parent) {
    if (parent) MyTransformExtensions::myDestroyChildren(parent->transform());
}

// --- the leader editor ---

void Customize::onGenderClick(int _id) {
    BuyDialogBlocker::executeClickAction();
    const std::string tag = _id == 1 ? "female" : "male";
    tempLeaderTag = tag;
    CurrentGame::setLeaderTag(tag);
    for (int i = 0; i < static_cast<int>(genderButtons.size()); ++i) {
        if (GameObject* button = genderButtons[static_cast<std::size_t>(i)].get()) {
            engine::Tweens::fade(*button, i == _id ? 1.0f : 0.5f, kGenderFadeSeconds).setRealTime();
        }
    }
    spawnLeader(true);
}

void Customize::prepareLeaderEdit(int _classId) {
    const JsonNode classes = leaderEntry(shownLeaderTag())["classes"];
    GameObject* bar = classContents.get();
    clearChildren(bar);
    if (GameObject* holder = classBar.get()) holder->setActive(classes.count() > 1);
    if (engine::RectTransform* inside = propertiesPanelInside.get()) {
        // A class bar takes 76 from the top of the panel: a single class gives -kPropertiesTop,
        // two or more give -(kPropertiesTop + 76). The right edge is kept.
        inside->setOffsetMax({inside->offsetMax().x, -(CustomizeLayout::kPropertiesTop + (classes.count() > 1 ? 76.0f : 0.0f))});
    }
    if (bar && classes.count() > 1) {
        for (int i = 0; i < classes.count(); ++i) ClassItem::init(*bar, i, classes[i]);
    }
    // With no classes the count minus one would be -1, and std::clamp needs a lower bound that is
    // not above the upper; max turns that into 0. With three classes, 5 becomes 2.
    prepareCategoryItems(std::clamp(_classId, 0, std::max(0, classes.count() - 1)));
}

void Customize::prepareCategoryItems(int _classId) {
    classId = _classId;
    if (GameObject* bar = classContents.get()) {
        for (auto* item : bar->getComponentsInChildren<ClassItem>(true)) item->setState(item->id == _classId);
    }
    GameObject* list = categoryContents.get();
    clearChildren(list);
    const JsonNode categories = leaderEntry(shownLeaderTag())["classes"][_classId]["categories"];
    const std::vector<std::string> keys = categories.keys();
    if (list) {
        for (const std::string& key : keys) CategoryItem::init(*list, key, categories[key]);
    }
    if (!keys.empty()) prepareDetailItems(keys.front(), false);
}

// Marks the tile whose id equals the index and unmarks the rest. The three tile kinds are told
// apart by a cast, since the id is read through the concrete type. An index of -1 marks none of
// them, as their ids are list positions.
void Customize::markDetails(GameObject* list, int index) {
    if (!list) return;
    for (auto* item : list->getComponentsInChildren<CustomizeTile>(true)) {
        int id = -1;
        if (auto* detail = dynamic_cast<DetailItem*>(item)) id = detail->id;
        if (auto* color = dynamic_cast<ColorTableItem*>(item)) id = color->id;
        if (auto* party = dynamic_cast<DetailPartyItem*>(item)) id = party->id;
        item->setState(id == index);
    }
}

// Rebuilds the details of one category in one of three forms, tested in this order: a plain colour
// table, body sliders, or wardrobe items. The stored choice is marked or set on the sliders, and a
// colour is also put on the figure. A wardrobe item with colour tables opens its strips as well,
// so the strips of the category before are closed first. The camera then moves to suit the
// category.
void Customize::prepareDetailItems(std::string_view _catId, bool _snapTo) {
    (void)_snapTo;
    hideColorTableItems();
    categoryId = std::string(_catId);
    if (GameObject* bar = categoryContents.get()) {
        for (auto* item : bar->getComponentsInChildren<CategoryItem>(true)) item->setState(item->key == categoryId);
    }
    GameObject* list = detailContents.get();
    clearChildren(list);
    const JsonNode category = shownCategory(categoryId);
    const JsonNode stored = CurrentGame::getLeaderSlotData(categoryId);
    Leader* leader = Leader::current.get();
    detailId = -1;
    if (list && category.HasField("colorTable")) {
        CustomizeLayout::setDetailCells(*list, 110, 110, 5);
        const std::string table = category["colorTable"].str();
        const auto* colors = Leader::getColorTable(table);
        const int count = colors ? static_cast<int>(colors->size()) : 0;
        for (int i = 0; i < count; ++i) {
            ColorTableItem::init(*list, i, categoryId, table, (*colors)[static_cast<std::size_t>(i)].color, false, 110);
        }
        // Anything outside the table becomes 0: with 5 colours a stored 4 stays and a stored 5
        // gives 0.
        detailId = stored["var"].i() >= 0 && stored["var"].i() < count ? stored["var"].i() : 0;
        markDetails(list, detailId);
        if (auto color = LeaderChoices::tableColor(table, detailId); color && leader) leader->setColor(table, *color, true);
    } else if (GameObject* sliders = detailSliderContents.get(); sliders && category.isTrue("type", "sliders")) {
        CustomizeLayout::setDetailCells(*sliders, 640, 150, 1);
        for (const JsonNode& item : category["items"]) {
            DetailSliderItem* line = DetailSliderItem::init(*sliders, categoryId, item);
            const JsonNode value = stored[item["var"].str()];
            line->setSliderValue(value.exists() ? value.n() : item["v"].n());
        }
    } else if (list && category.HasField("items")) {
        CustomizeLayout::setDetailCells(*list, 150, 150, 4);
        const JsonNode items = category["items"];
        const JsonNode chosen = LeaderChoices::wardrobeItem(category, stored["var"].str());
        for (int i = 0; i < items.count(); ++i) {
            const JsonNode item = items[i];
            std::shared_ptr<engine::Sprite> picture;
            if (!item.HasField("color") && !item["recipe"].str().empty()) {
                // An item with its own colour or without a recipe keeps an empty picture. A recipe
                // without a picture, or no figure to ask, gives the generic none icon.
                auto texture = leader ? leader->getRecipeSprite(category["slot"].str(), item["recipe"].str()) : nullptr;
                picture = texture ? engine::Sprite::fromTexture(texture) : ResourcePictures::sprite("generic-icons/none");
            }
            DetailItem::init(*list, i, categoryId, category, item, picture, Permanent::isOwned(item));
            // wardrobeItem answers with an item, not a position, so the position is found by
            // comparison while the tiles are made; with no match detailId stays -1 and no tile is
            // marked.
            if (item.sameAs(chosen)) detailId = i;
        }
        markDetails(list, detailId);
        if (chosen.exists() && chosen.HasField("colorTable")) {
            prepareColorTableItems(detailId, chosen["colorTable"].str(), true);
        }
    }
    if (GameObject* scroll = list ? list->parent() : nullptr) {
        if (auto* rect = scroll->parent() ? scroll->parent()->getComponent<engine::ScrollRect>() : nullptr) rect->scrollToTop();
    }
    const std::string target = category["cameraTarget"].str();
    GameObject* body = leader ? leader->body() : nullptr;
    // Body values change the whole figure, so the sliders keep all of it in view.
    const bool wholeBody = category.isTrue("type", "sliders");
    if (!wholeBody && !target.empty() && body && body->findDescendant(target)) {
        // A close-up at the height of the joint plus 0.1 and at depth -1.5 in place of -6: a joint
        // at 1.6 puts the camera at 1.7. A target the body does not have falls back to the whole
        // view.
        moveCamera({-0.2f, leader->getJointPosition(target).y + 0.1f, -1.5f}, kCloseUpSeconds);
    } else {
        moveCamera(bodyCamPos, kCloseUpSeconds);
    }
}

void Customize::prepareColorTableItems(int _detailId, std::string_view _colorTableName, bool _snapTo) {
    (void)_detailId;
    (void)_snapTo;
    GameObject* holder = colorStrips.get();
    if (!holder) return;
    const JsonNode stored = CurrentGame::getLeaderSlotData(categoryId);
    int position = 0;
    JsonNode named = JsonNode::object();
    named["colorTable"] = std::string(_colorTableName);
    for (const std::string& table : LeaderChoices::itemColorTables(named)) {
        const auto* colors = Leader::getColorTable(table);
        if (!colors) continue;
        GameObject* strip = CustomizeLayout::colorStrip(*holder, table);
        strip->setAsFirstSibling();
        const int count = static_cast<int>(colors->size());
        // Unlike the category's own colour, an index out of range goes to the nearest one: with 8
        // colours a stored 12 marks 7 and -1 marks 0.
        const int mark = std::clamp(stored["params"][table].i(), 0, std::max(0, count - 1));
        GameObject* content = strip->findChild("content");
        for (int i = 0; i < count; ++i) {
            ColorTableItem::init(*content, i, categoryId, table, (*colors)[static_cast<std::size_t>(i)].color, true, 84);
        }
        markDetails(content, mark);
        if (Leader* leader = Leader::current.get()) leader->setColor(table, (*colors)[static_cast<std::size_t>(mark)].color, true);
        // The strips slide to 130, 260 and so on. position counts only the tables that exist, so
        // an unknown name leaves no gap.
        engine::Tweens::anchoredMoveX(*strip, kStripStep * static_cast<float>(position + 1), kStripSeconds).setRealTime();
        colorSelectors.emplace_back(strip);
        ++position;
    }
}

void Customize::selectColorTableItems(int _id, GameObject* _colorSelectorRect) {
    if (_colorSelectorRect) markDetails(_colorSelectorRect, _id);
}

void Customize::hideColorTableItems() {
    for (const auto& selector : colorSelectors) {
        GameObject* strip = selector.get();
        if (!strip) continue;
        strip->setName("closing");
        engine::Handle<GameObject> handle(strip);
        engine::Tweens::anchoredMoveX(*strip, 0.0f, kStripSeconds).setRealTime().onComplete([handle] {
            if (GameObject* s = handle.get()) s->destroy();
        });
    }
    colorSelectors.clear();
}

// Handles two kinds of colour. With itemColor the index tints the worn item and is stored under
// the table's name, together with the item's var; otherwise the colour is itself the category's
// choice and is stored as value. A table without colours ends the call before anything is stored.
void Customize::onColorClick(const std::string& categoryKey, const std::string& table, int index, bool itemColor) {
    BuyDialogBlocker::executeClickAction();
    const JsonNode category = shownCategory(categoryKey);
    auto color = LeaderChoices::tableColor(table, index);
    if (!color) return;
    if (itemColor) {
        const std::string var = CurrentGame::getLeaderSlotData(categoryKey)["var"].str();
        CurrentGame::setLeaderSlotData(categoryKey, category, var, std::vector<LeaderSlotParam>{{table, static_cast<float>(index)}});
        for (const auto& selector : colorSelectors) {
            if (GameObject* strip = selector.get(); strip && strip->name() == "strip_" + table) {
                selectColorTableItems(index, strip->findChild("content"));
            }
        }
    } else {
        CurrentGame::setLeaderSlotData(categoryKey, category, "", std::vector<LeaderSlotParam>{{"value", static_cast<float>(index)}});
        detailId = index;
        markDetails(detailContents.get(), index);
    }
    if (Leader* leader = Leader::current.get()) leader->setColor(table, *color, true);
}

// Two different numbers leave here: the slider position is stored, so that prepareDetailItems can
// set the slider again, while the figure gets the body value worked out from it.
void Customize::onSliderChange(const std::string& categoryKey, const JsonNode& item, float value) {
    CurrentGame::setLeaderSlotData(categoryKey, shownCategory(categoryKey), item["var"].str(),
                                   std::vector<LeaderSlotParam>{{"value", value}});
    if (Leader* leader = Leader::current.get()) leader->changeDNA(item["DNA"].str(), LeaderChoices::sliderToDna(item, value), true);
}

// A newly chosen item starts with index 0 in each of its colour tables. The choice is stored
// before the list is rebuilt, because prepareDetailItems marks the tile and opens the colour
// strips from the stored data.
void Customize::wearItem(const JsonNode& category, const std::string& categoryKey, const JsonNode& item) {
    std::vector<LeaderSlotParam> params;
    for (const std::string& table : LeaderChoices::itemColorTables(item)) params.push_back({table, 0});
    CurrentGame::setLeaderSlotData(categoryKey, category, item["var"].str(), params);
    if (Leader* leader = Leader::current.get()) leader->setSlot(category["slot"].str(), item["recipe"].str(), true);
    prepareDetailItems(categoryKey, false);
}

// An owned item is worn at once. For any other the dialog gets two callbacks: one tries the item
// on without storing it, the other takes the answer. The second holds copies of the nodes and a
// handle to the screen, since the answer can come after this method has returned.
void Customize::onWardrobeItemClick(const JsonNode& category, const std::string& categoryKey, const JsonNode& item) {
    const std::string slot = category["slot"].str();
    const std::string recipe = item["recipe"].str();
    if (Permanent::isOwned(item)) {
        BuyDialogBlocker::executeClickAction();
        wearItem(category, categoryKey, item);
        return;
    }
    engine::Handle<Customize> self(this);
    BuyDialog::ask(
        false, "ARE_YOU_SURE_TO_BUY_INTERIOR",
        [slot, recipe] {
            if (Leader* leader = Leader::current.get()) leader->setSlot(slot, recipe, true);
        },
        [self, category, categoryKey, item, slot](bool result) {
            // A yes without enough stocks takes the same way as a no: it is logged as a click and
            // the tried item comes off. The item is added as owned before wearItem runs, so the
            // rebuilt tile shows it as owned.
            if (result && Stocks::hasEnough(item) && Stocks::spendPrice(item)) {
                Permanent::addOwned(item, true);
                if (auto* a = analytics()) a->logContentEvent("content_cloth_buy", item["var"].str(), item["price"].i());
                if (Customize* screen = self.get()) screen->wearItem(category, categoryKey, item);
                return;
            }
            if (auto* a = analytics()) a->logContentEvent("content_cloth_click", item["var"].str(), item["price"].i());
            if (Leader* leader = Leader::current.get()) leader->returnToPrevSlot(slot);
            // Rebuilding for a category the player has left would pull the editor back to it.
            if (Customize* screen = self.get(); screen && screen->categoryId == categoryKey) {
                screen->prepareDetailItems(categoryKey, false);
            }
        });
}

// --- real leaders ---

void Customize::showLeaderName() {
    setBackgroundText(nameOnLines(Lang::text(leaderEntry(shownLeaderTag())["name"].str())));
}

void Customize::prepareRealLeaderItems() {
    showLeaderName();
    GameObject* list = realLeaderContents.get();
    clearChildren(list);
    if (!list) return;
    const JsonNode all = leaders();
    const bool game = CurrentGame::canContinueGame();
    const std::string party = CurrentGame::partyShortName();
    for (int i = 0; i < all.count(); ++i) {
        const std::string tag(all.keyAt(i));
        const JsonNode entry = all[tag];
        if (!entry.isTrue("type", "real")) continue;
        // In a running game only leaders of the player's own party are offered. The index handed
        // to the item below is the place in the whole leader list, skipped entries included, not
        // the place on screen.
        if (game && entry["party"].str() != party) continue;
        RealLeaderItem::create(*list)->init(this, i, entry)->gameObject().setName("leader_" + tag);
    }
}

PartyFlag* Customize::customizeFlag() { return partyFlag.get(); }

void Customize::setBackgroundText(std::string_view text) {
    if (engine::WorldText* shown = bgrText.get()) shown->setText(text);
}

void Customize::respawnLeader() {
    BuyDialogBlocker::executeClickAction();
    spawnLeader(false);
}

// One ownership test sets the buy button, the look of the figure and both ways on. It reads the
// shown tag and the current figure, so it has to follow spawnLeader, and it is called again after
// a purchase.
void Customize::setRealLeaderLock() {
    const JsonNode entry = leaderEntry(shownLeaderTag());
    const bool unlocked = Permanent::isOwned(entry);
    if (GameObject* buy = buyLeaderButton.get()) {
        buy->setActive(!unlocked);
        if (auto* rect = buy->getComponent<engine::RectTransform>()) {
            rect->setAnchoredPosition({rect->anchoredPosition().x, unlocked ? -1500.0f : CustomizeLayout::kBuyButtonY});
        }
    }
    if (Leader* leader = Leader::current.get()) leader->setLocked(!unlocked, kLockDelay);
    if (engine::Button* b = saveStartRealLeaderButton.get()) b->interactable = unlocked;
    if (engine::Button* b = continueGameButton.get()) b->interactable = unlocked;
}

void Customize::onBuyRealLeaderClick() {
    const std::string tag = shownLeaderTag();
    const JsonNode entry = leaderEntry(tag);
    if (Permanent::isOwned(entry) || !Stocks::isBuyable(entry)) return;
    const JsonNode party = ContentsData::json()["parties"][entry["party"].str()];
    const int price = entry["price"].i();
    engine::Handle<Customize> self(this);
    BuyLeaderDialog::ask(
        Lang::text(entry["name"].str()), "ARE_YOU_SURE_TO_BUY_LEADER", price,
        [self, tag](bool result) {
            // The answer comes later, so the entry is looked up again by its tag and its ownership
            // tested anew; a leader unlocked in the meantime is not paid for.
            const JsonNode bought = leaders()[tag];
            if (result && !Permanent::isOwned(bought) && Stocks::hasEnough(bought) && Stocks::spendPrice(bought)) {
                Permanent::addOwned(bought, true);
                if (auto* a = analytics()) a->logContentEvent("content_leader_buy", bought["var"].str(), bought["price"].i());
                if (Customize* screen = self.get(); screen && screen->shownLeaderTag() == tag) screen->setRealLeaderLock();
                return;
            }
            if (auto* a = analytics()) a->logContentEvent("content_leader_click", bought["var"].str(), bought["price"].i());
        },
        {FormatArg(Lang::text(party["title"].str())), FormatArg(entry["unlockElectionCount"].i()), FormatArg(price)});
}

// --- real parties ---

void Customize::prepareRealPartyItems(int _selectedPartyId, bool _snapTo) {
    (void)_snapTo;
    const JsonNode parties = ContentsData::json()["parties"];
    selectedRealPartyId = std::clamp(_selectedPartyId, 0, std::max(0, parties.count() - 1));
    GameObject* list = realPartyContents.get();
    clearChildren(list);
    if (list) {
        for (int i = 0; i < parties.count(); ++i) {
            RealPartyItem* item = RealPartyItem::create(*list)->init(this, i, parties[i]);
            item->gameObject().setName("party_" + parties[i]["name"].str());
            item->setState(i == selectedRealPartyId);
        }
    }
    const JsonNode party = parties[selectedRealPartyId];
    if (engine::Text* title = realPartyTitle.get()) title->setText(Lang::text(party["title"].str()));
    setBackgroundText(nameOnLines(Lang::text(party["title"].str())));
}

// --- custom party ---

void Customize::prepareCustomPartyCategoryItems(int _catId) {
    GameObject* list = categoryPartyContents.get();
    clearChildren(list);
    const JsonNode entries = ContentsData::json()["custom-parties"];
    if (list) {
        for (int i = 0; i < entries.count(); ++i) CategoryPartyItem::init(*list, i, entries[i]);
    }
    prepareCustomPartyDetailItems(_catId, true);
}

void Customize::prepareCustomPartyDetailItems(int _catId, bool _snapTo) {
    (void)_snapTo;
    BuyDialogBlocker::executeClickAction();
    categoryPartyId = _catId;
    if (GameObject* bar = categoryPartyContents.get()) {
        for (auto* item : bar->getComponentsInChildren<CategoryPartyItem>(true)) item->setState(item->id == _catId);
    }
    GameObject* list = detailPartyContents.get();
    clearChildren(list);
    const JsonNode entry = ContentsData::json()["custom-parties"][_catId];
    // The entry's items field names another top-level list of the content. For type logo its
    // values are picture names, looked up as list/value and given black as colour; otherwise they
    // are colours and the tile has no picture.
    const std::string listName = entry["items"].str();
    const JsonNode values = ContentsData::json()[listName];
    const bool logo = entry.isTrue("type", "logo");
    if (list) {
        for (int i = 0; i < values.count(); ++i) {
            const std::string value = values[i].str();
            DetailPartyItem::init(*list, _catId, i, logo ? ResourcePictures::sprite(listName + "/" + value) : nullptr,
                                  logo ? engine::Color::black() : values[i].color());
        }
    }
    detailPartyId = storedPartySlot(entry);
    markDetails(list, detailPartyId);
}

// A stored index is good from 0 to count - 1. Otherwise the entry's defaultId is used, itself held
// to the list: with 10 values a stored 12 and a default of 3 give 3, and a default of 15 gives 9.
// The replacement is only returned, and the stored value stays as it is.
int Customize::storedPartySlot(const JsonNode& entry) {
    const int count = ContentsData::json()[entry["items"].str()].count();
    const int stored = CurrentGame::getPartySlotData(entry["tag"].str()).i();
    if (stored >= 0 && stored < count) return stored;
    const int fallback = std::clamp(entry["defaultId"].i(), 0, std::max(0, count - 1));
    engine::Log::warning("party slot " + entry["tag"].str() + " " + std::to_string(stored) + " not in " + entry["items"].str() +
                         ", " + std::to_string(fallback) + " is used");
    return fallback;
}

void Customize::onCustomPartyItemClick(int catId, int index) {
    const JsonNode entry = ContentsData::json()["custom-parties"][catId];
    const std::string list = entry["items"].str();
    const std::string type = entry["type"].str();
    const std::string value = ContentsData::json()[list][index].str();
    CurrentGame::setPartySlotData(entry["tag"].str(), index);
    detailPartyId = index;
    markDetails(detailPartyContents.get(), index);
    if (PartyCreator* creator = partyCreator.get()) {
        creator->setTag(entry["tag"].str(), type, type == "logo" ? list + "/" + value : value);
    }
}

// --- names ---

bool Customize::checkLeaderName() {
    const std::string name = NameRules::trimmed(inputLeaderName ? inputLeaderName->text() : CurrentGame::leaderName());
    if (auto refusal = NameRules::checkLeaderName(name, ContentsData::json())) {
        MessageDialog::show(*refusal);
        return false;
    }
    CurrentGame::setLeaderName(name);
    return true;
}

bool Customize::checkPartyName() {
    PartyCreator* creator = partyCreator.get();
    const std::string name = NameRules::trimmed(creator ? creator->partyName() : CurrentGame::partyName());
    const std::string shortName = NameRules::trimmed(creator ? creator->partyShortName() : CurrentGame::partyShortName());
    if (auto refusal = NameRules::checkPartyName(name, shortName, ContentsData::json())) {
        MessageDialog::show(*refusal);
        return false;
    }
    CurrentGame::setPartyName(name);
    CurrentGame::setPartyShortName(shortName);
    return true;
}

void Customize::onLeaderNameEndEdit() {
    // Stored without the rules, so leaving the field raises no message; checkLeaderName judges the
    // name when a button leads on.
    if (engine::InputField* field = inputLeaderName.get()) CurrentGame::setLeaderName(NameRules::trimmed(field->text()));
}

// --- buttons ---

void Customize::onSaveLeaderButtonClick() {
    BuyDialogBlocker::executeClickAction();
    if (checkLeaderName()) selectMenuType("customParty");
}

void Customize::onRealLeadersButtonClick() {
    BuyDialogBlocker::executeClickAction();
    selectMenuType(CurrentGame::canContinueGame() ? "changeRealLeader" : "realLeader");
}

void Customize::onRealPartiesButtonClick() { selectMenuType("realParty"); }

void Customize::onBackToCustomLeaderButtonClick() {
    selectMenuType(CurrentGame::canContinueGame() ? "changeCustomLeader" : "customLeader");
}

void Customize::onBackToCustomPartyButtonClick() {
    selectMenuType(CurrentGame::canContinueGame() ? "changeCustomLeader" : "customParty");
}

void Customize::onSaveAndStartRealLeaderClick() {
    const JsonNode entry = leaderEntry(shownLeaderTag());
    if (!entry.isTrue("type", "real") || !Permanent::isOwned(entry)) return;
    const std::string party = entry["party"].str();
    // The names go in as the content's text keys, untranslated; showing them goes through
    // Lang::text. The short name is the content key of the party, which prepareRealLeaderItems
    // compares with each leader's party.
    CurrentGame::setLeaderName(entry["name"].str());
    CurrentGame::setPartyShortName(party);
    CurrentGame::setPartyName(ContentsData::json()["parties"][party]["title"].str());
    SceneTransition::load(SceneNames::kPrepareStart);
}

void Customize::startRealParty(const JsonNode& party) {
    CurrentGame::setPartyName(party["title"].str());
    CurrentGame::setPartyShortName(party["name"].str());
    SceneTransition::load(SceneNames::kPrepareStart);
}

void Customize::onSaveAndStartRealPartyClick() {
    const JsonNode party = ContentsData::json()["parties"][selectedRealPartyId];
    if (!party.exists()) return;
    // The price shown on the party is what taking it costs, once per game started with it.
    if (!RealPartyItem::showsPrice(party)) {
        startRealParty(party);
        return;
    }
    BuyDialog::ask(false, "CUSTOMIZE_BUY_PARTY", nullptr,
                   [party, this_ = engine::Handle<Customize>(this)](bool result) {
                       if (!result || !RealPartyItem::charge(party)) return;
                       if (auto* a = analytics()) a->logContentEvent("content_party_buy", party["name"].str(), party["price"].i());
                       if (Customize* screen = this_.get()) screen->startRealParty(party);
                   },
                   {FormatArg(Lang::text(party["title"].str())), FormatArg(party["price"].i())});
}

void Customize::onSaveAndStartCustomPartyClick() {
    BuyDialogBlocker::executeClickAction();
    if (checkPartyName()) SceneTransition::load(SceneNames::kPrepareStart);
}

// A real leader has to be owned and brings the name from the content; a custom one needs a name
// that passes the rules. Either failure keeps the screen open.
void Customize::onContinueGameButton() {
    const JsonNode entry = leaderEntry(shownLeaderTag());
    if (!isCustomTag(shownLeaderTag())) {
        if (!Permanent::isOwned(entry)) return;
        CurrentGame::setLeaderName(entry["name"].str());
    } else if (!checkLeaderName()) {
        return;
    }
    SceneTransition::load(SceneNames::kHQ);
}

void Customize::onBackButtonClick() {
    BuyDialogBlocker::executeClickAction();
    if (CurrentGame::canContinueGame()) {
        HQ::showStartCutScene = true;
        // Every change made here is dropped: the game is read again from its slot.
        CurrentGame::loadFromSlot(CurrentGame::gameIdDB());
        SceneTransition::load(SceneNames::kHQ);
        return;
    }
    // A new game begins at customLeader, so back from there leaves the screen, after a question;
    // from the other menus it leads to customLeader without one.
    if (menuType == "customLeader") {
        MessageDialog::ask("ARE_YOU_SURE_TO_BACK_TO_MAIN_MENU_FROM_CUSTOMIZE", [](bool ok) {
            if (ok) SceneTransition::load(SceneNames::kMainMenu);
        });
        return;
    }
    selectMenuType("customLeader");
}

// --- turning the leader ---

void Customize::update() {
    const bool leaderMenu = menuType.find("Leader") != std::string::npos;
    const engine::Pointer pointer = engine::Input::primaryPointer();
    if (!leaderMenu || !pointer.present) {
        dragging_ = false;
        return;
    }
    if (pointer.down && !engine::EventSystem::isPointerOverGameObject()) {
        dragging_ = true;
        mouseX = pointer.position.x;
    } else if (dragging_ && pointer.held) {
        Leader* leader = Leader::current.get();
        // The turn is the way moved since the last frame, reversed: from 400 to 410 gives -10
        // about the vertical axis. mouseX is moved on even without a figure, so a figure that
        // appears during a drag does not jump.
        if (GameObject* body = leader ? leader->body() : nullptr) body->transform().rotate({0, mouseX - pointer.position.x, 0});
        mouseX = pointer.position.x;
    }
    if (pointer.up) dragging_ = false;
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("Customize", [] { Customize::instance = {}; });
}  // namespace

}  // namespace vorn
