/*
 * Builds and updates the two kinds of entry in the map's party list: one shows a share as a bar
 * and a number, the other a visit count that can be tapped. In both, create makes the nodes
 * without party data and init fills them, so init has to follow. The selection is kept in the look
 * of the entry, as the fade group's alpha, and a tap is passed on to the current Map. Child nodes
 * are held by handles, which are remapped when an entry is cloned.
 */
#include "campaign/map/party_votes_item.h"

#include <cstdio>

#include "campaign/map/map.h"
#include "engine/core/clone_map.h"
#include "engine/ui/button.h"
#include "engine/ui/outline.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;

constexpr engine::Vector2 kItemSize{200, 110};

GameObject* itemRoot(GameObject& parent, const char* name) {
    GameObject* root = UiFactory::image(parent, name, Theme::glass, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta(kItemSize);
    return root;
}

}  // namespace

// The exact comparison works because setSelected writes either 1.0 or 0.5. Any other code that
// fades this group would also change what counts as selected.
bool PartyItemBase::selected() const { return fadeGroup && fadeGroup->alpha() == 1.0f; }

void PartyItemBase::setSelected(bool value) {
    if (engine::CanvasGroup* group = fadeGroup.get()) group->setAlpha(value ? 1.0f : 0.5f);
    auto* outline = gameObject().getComponent<engine::Outline>();
    // Checking for an existing outline first means that repeated calls with the same value don't
    // stack outlines.
    if (value && !outline) {
        gameObject().addComponent<engine::Outline>(Theme::ok, engine::Vector2{5, 5});
    } else if (!value && outline) {
        outline->destroy();
    }
}

// The player's own picture is used when the party is theirs, is custom and has a logo. Otherwise
// the picture comes from the party's "icon" entry, and if none is found the image keeps what it
// showed before.
void PartyItemBase::showLogo(const std::string& party) {
    engine::Image* image = logo.get();
    if (!image) return;
    if (party == CurrentGame::partyShortName() && CurrentGame::isCustomParty() && CurrentGame::partyLogo) {
        image->sprite = CurrentGame::partyLogo;
        return;
    }
    const JsonNode entry = ContentsData::parties()[party];
    if (auto sprite = ResourcePictures::sprite("party-icons/" + entry["icon"].str())) image->sprite = sprite;
}

void PartyItemBase::onCloned(const engine::CloneMap& map) {
    logo = map.map(logo);
    fadeGroup = map.map(fadeGroup);
}

PartyVotesItem* PartyVotesItem::create(GameObject& parent) {
    GameObject* root = itemRoot(parent, "PartyVotesItem");
    auto* item = root->addComponent<PartyVotesItem>();
    item->fadeGroup = root->addComponent<engine::CanvasGroup>();
    item->logo = WalletLayout::icon(*root, "logo", {-62, 10}, {64, 64}, engine::Color::white());
    GameObject* track = UiFactory::image(*root, "barBgr", Theme::track, Theme::roundedRect());
    UiFactory::rect(*track).place({0.0f, 0.0f}, {176, 16}, {12, 12}, {0.0f, 0.0f});
    GameObject* bar = UiFactory::image(*track, "bar", Theme::primary, Theme::roundedRect());
    // Zero width until setPercent runs; the pivot at the left edge makes the bar grow to the
    // right.
    UiFactory::rect(*bar).place({0.0f, 0.5f}, {0, 16}, {0, 0}, {0.0f, 0.5f});
    item->bar = &UiFactory::rect(*bar);
    item->percentText = WalletLayout::text(*root, "percentText", "", Theme::FontSize::small, {34, 14}, {130, 60});
    item->percentText->wrap = false;
    return item;
}

void PartyVotesItem::init(const std::string& party, float votes, bool isClickable) {
    partyName = party;
    clickable = isClickable;
    showLogo(party);
    if (engine::RectTransform* fill = bar.get()) {
        const JsonNode data = CurrentGame::partyData()[party];
        // A party without a colour leaves the bar as it was, which on a new item is the primary
        // colour.
        if (data.HasField("color")) fill->gameObject().getComponent<engine::Image>()->setColor(data["color"].color());
    }
    setPercent(votes);
}

// A value of 30 gives a bar 30 * 176 / 60 = 88 wide and the text "%30.00". The value is stored
// even if the bar or the text is gone, so percent() stays right.
void PartyVotesItem::setPercent(float value) {
    percent_ = value;
    if (engine::RectTransform* fill = bar.get()) fill->setSizeDelta({value * kBarScale, 16});
    char text[32];
    std::snprintf(text, sizeof text, "%%%.2f", static_cast<double>(value));
    if (engine::Text* shown = percentText.get()) shown->setText(text);
}

void PartyVotesItem::onCloned(const engine::CloneMap& map) {
    // The base remaps the logo and the fade group; without this call the copy would go on using
    // those of the item it was cloned from.
    PartyItemBase::onCloned(map);
    bar = map.map(bar);
    percentText = map.map(percentText);
}

OtherPartyVotesItem* OtherPartyVotesItem::create(GameObject& parent) {
    GameObject* root = itemRoot(parent, "OtherPartyVotesItem");
    auto* item = root->addComponent<OtherPartyVotesItem>();
    item->fadeGroup = root->addComponent<engine::CanvasGroup>();
    item->logo = WalletLayout::icon(*root, "logo", {-50, 0}, {80, 80}, engine::Color::white());
    item->visitText = WalletLayout::text(*root, "visitText", "", Theme::FontSize::large, {45, 0}, {100, 80});
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &OtherPartyVotesItem::onClick));
    return item;
}

// A party without data shows 0 visits. The item ends up unselected, so calling init again drops a
// selection.
void OtherPartyVotesItem::init(const std::string& party, bool isClickable) {
    partyName = party;
    clickable = isClickable;
    showLogo(party);
    JsonNode data = CurrentGame::partyData()[party];
    const int visits = data.isObject() ? data.SetGetField("visit", JsonNode::array()).count() : 0;
    if (engine::Text* shown = visitText.get()) shown->setText(std::to_string(visits));
    setSelected(false);
}

// The item doesn't select itself: it hands itself to the map, which has the whole list to deal
// with. A tap on the selected item is ignored, so it can't be switched off this way.
void OtherPartyVotesItem::onClick() {
    if (!clickable || selected()) return;
    if (Map* map = Map::instance.get()) map->unselectAllPartyVoteItemsBut(this);
}

void OtherPartyVotesItem::onCloned(const engine::CloneMap& map) {
    PartyItemBase::onCloned(map);
    visitText = map.map(visitText);
}

}  // namespace vorn
