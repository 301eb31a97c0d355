/*
 * Makes the buttons of a room's menu and carries out the action behind them. create builds the
 * picture, glyph and title from a content entry, binds the tap to onClick and lets init store the
 * JSON and set the title. onClick reads the action name back from that JSON and passes the work on
 * to the HQ, its menus and camera, the room or a dialog. The room is held by handle, so a button
 * can outlive it.
 */
#include "hq/building/room_hq_menu_button.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "hq/building/hq.h"
#include "hq/building/room_hq.h"
#include "ui/garage_catalogue.h"
#include "hq/garage/garage_menu.h"
#include "hq/garage/song_selector.h"
#include "hq/rooms/interior_menu.h"
#include "core/scene_transition.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/rule_hooks.h"
#include "state/scene_names.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"

namespace vorn {

namespace {

// A glyph per action, drawn where the menu icon goes.
std::string glyphOf(const std::string& action) {
    // Built once, on the first call. An action missing from the table gets the bullet, so new
    // content still shows a button.
    static const std::map<std::string, std::string, std::less<>> glyphs{
        {"customizeRoom", "✎"}, {"customizePresident", "☺"}, {"customizeBus", "⚙"}, {"selectPartySongs", "♫"},
        {"addFloor", "⇧"},      {"AddRoom", "+"},            {"removeRoom", "✖"},   {"infoRoom", "i"},
    };
    const auto it = glyphs.find(action);
    return it == glyphs.end() ? std::string("•") : it->second;
}

}  // namespace

// The entry's action serves as the object's name and picks the glyph, and onClick later compares
// the same string.
RoomHqMenuButton* RoomHqMenuButton::create(engine::GameObject& parent, RoomHq* room, const JsonNode& entry) {
    const std::string action = entry["action"].str();
    engine::GameObject* object = engine::UiFactory::image(parent, action, Theme::primary, Theme::roundedRect());
    engine::UiFactory::rect(*object).setSizeDelta(kSize);
    auto* button = object->addComponent<RoomHqMenuButton>();
    button->room_ = engine::Handle<RoomHq>(room);
    button->selfImage = engine::Handle<engine::Image>(object->getComponent<engine::Image>());

    engine::GameObject* icon = engine::UiFactory::text(*object, "icon", glyphOf(action), Theme::FontSize::display * 0.8f,
                                                       Theme::highlight);
    auto& iconRect = engine::UiFactory::rect(*icon);
    // The glyph takes the height from 0.42 up and the title the part below 0.45, so the two bands
    // overlap by 3 percent of the button.
    iconRect.setAnchors({0, 0.42f}, {1, 1});
    iconRect.setOffsetMin({0, 0});
    iconRect.setOffsetMax({0, -6});
    button->iconImage = engine::Handle<engine::GameObject>(icon);

    engine::GameObject* title = engine::UiFactory::text(*object, "title", "", Theme::FontSize::caption, Theme::lightText);
    auto& titleRect = engine::UiFactory::rect(*title);
    titleRect.setAnchors({0, 0}, {1, 0.45f});
    titleRect.setOffsetMin({10, 8});
    titleRect.setOffsetMax({-10, 0});
    button->titleText = engine::Handle<engine::Text>(title->getComponent<engine::Text>());

    object->addComponent<engine::Button>()->addListener(engine::bindMethod(*button, &RoomHqMenuButton::onClick));
    // Without a room the state is an empty node; the button still shows, but onClick returns early
    // because the handle is empty.
    button->init(room ? room->stateJson : JsonNode(), entry);
    return button;
}

void RoomHqMenuButton::init(const JsonNode& state, const JsonNode& entry) {
    stateJson = state;
    json = entry;
    if (titleText) titleText->setText(Lang::text(entry["title"].str()));
}

void RoomHqMenuButton::onClick() {
    HQ* hq = HQ::instance.get();
    RoomHq* room = room_.get();
    // The building or the room may be gone by the time of the tap, for instance after the floors
    // were rebuilt.
    if (leaving_ || !hq || !room) return;
    const std::string action = json["action"].str();
    if (action == "infoRoom") {
        const JsonNode prop = room->propJson.exists() ? room->propJson : JsonNode();
        MessageDialog* dialog = MessageDialog::show(prop["info"].str());
        if (dialog) dialog->setTitle(prop["name"].str())->setTitleImage(CurrentGame::partyLogo);
    } else if (action == "addFloor") {
        // The price comes from the menu entry, not from the room.
        hq->askAddFloor(json["price"].i());
    } else if (action == "customizePresident") {
        // Saved before the load, because the next line leaves this scene.
        RuleHooks::save();
        SceneTransition::load(SceneNames::kCustomize);
    } else if (action == "customizeRoom") {
        // The menu is given its room before the switch to "interior". The menu and the camera are
        // both tested, so the type still changes if one of them is missing.
        if (hq->interiorMenu) hq->interiorMenu->init(*room);
        hq->setMenuType("interior");
        if (hq->panCamera) hq->panCamera->zoomToRoom(room->gameObject(), {0, 0, 0}, 0.3f);
    } else if (action == "customizeBus") {
        hq->setMenuType("garage");
        // The garage menu works on the bus's own JSON from the catalogue instead of on the room.
        if (hq->garageMenu) hq->garageMenu->init(GarageCatalogue::vehicleJson(GarageCatalogue::kBus), GarageCatalogue::kBus);
        // Unlike the interior zoom, this one passes an offset from the room, with the same 0.3 as
        // last value.
        if (hq->panCamera) hq->panCamera->zoomToRoom(room->gameObject(), {-5, 0, -40}, 0.3f);
    } else if (action == "AddRoom") {
        // Like removeRoom below, this just opens a question. The change happens in the answer,
        // which rebuilds the floors, so nothing after it should rely on the room.
        room->replaceRoom();
    } else if (action == "removeRoom") {
        room->deleteRoom();
    } else if (action == "selectPartySongs") {
        SongSelector::show();
    } else {
        // An action the content names that this game does not have.
        MessageDialog::show("FEATURE_COMING");
    }
}

}  // namespace vorn
