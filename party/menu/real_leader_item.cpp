/*
 * Builds a tappable line for one leader and applies the choice when it is tapped. `create` lays
 * out empty widgets and keeps handles to them; `init` must follow, because it stores the owner,
 * the index and the two JSON nodes that `onClick` reads later. A tap sends the party's icon to the
 * flag, the leader's tag to the current game and the name to the screen's background.
 */
#include "party/menu/real_leader_item.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/logo/party_flag.h"
#include "party/menu/real_items_owner.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

// Works on its own copy and swaps characters one for one, so the length stays the same and two
// spaces in a row give an empty line.
std::string nameOnLines(std::string name) {
    for (char& c : name) {
        if (c == ' ') c = '\n';
    }
    return name;
}

RealLeaderItem* RealLeaderItem::create(engine::GameObject& parent) {
    engine::GameObject* root = engine::UiFactory::image(parent, "RealLeaderItem", Theme::glass, Theme::roundedRect());
    engine::UiFactory::rect(*root).place({0.5f, 1.0f}, {640, 130});
    auto* item = root->addComponent<RealLeaderItem>();
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &RealLeaderItem::onClick));
    item->partyLogo = WalletLayout::icon(*root, "partyLogo", {-250, 0}, {100, 100}, engine::Color::white());
    item->leaderName = WalletLayout::text(*root, "leaderName", "", Theme::FontSize::large, {70, 22}, {500, 56});
    item->leaderName->font = Theme::boldFont();
    item->leaderName->alignment = engine::TextAnchor::MiddleLeft;
    item->partyName = WalletLayout::text(*root, "partyName", "", Theme::FontSize::small, {70, -28}, {500, 44});
    item->partyName->alignment = engine::TextAnchor::MiddleLeft;
    return item;
}

RealLeaderItem* RealLeaderItem::init(engine::Component* _owner, int _id, const JsonNode& _json) {
    owner = _owner ? _owner->handle() : engine::Handle<engine::Component>{};
    id = _id;
    json = _json;
    partyJson = ContentsData::json()["parties"][json["party"].str()];
    if (engine::Text* text = leaderName.get()) text->setText(Lang::text(json["name"].str()));
    if (engine::Text* text = partyName.get()) text->setText(Lang::text(partyJson["title"].str()));
    if (engine::Image* image = partyLogo.get()) image->sprite = ResourcePictures::sprite("party-icons/" + partyJson["icon"].str());
    return this;
}

// Gives null when the owner is gone or does not implement RealItemsOwner, so callers must test the
// result.
RealItemsOwner* RealLeaderItem::ownerScreen() const { return dynamic_cast<RealItemsOwner*>(owner.get()); }

void RealLeaderItem::onClick() {
    RealItemsOwner* screen = ownerScreen();
    if (screen) {
        if (PartyFlag* flag = screen->customizeFlag()) flag->set(partyJson["icon"].str());
    }
    // `id` is a position among the keys of "leaders", so the list must pass that index and not a
    // row number of its own. The tag has to be stored before `respawnLeader`, which reads it back;
    // an empty key leaves the former leader in place.
    const std::string tag(ContentsData::json()["leaders"].keyAt(id));
    if (!tag.empty()) CurrentGame::setLeaderTag(tag);
    // Without a screen the choice above still counts; just the display is skipped.
    if (!screen) return;
    screen->setBackgroundText(nameOnLines(Lang::text(json["name"].str())));
    screen->respawnLeader();
    screen->setRealLeaderLock();
}

}  // namespace vorn
