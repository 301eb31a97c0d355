/*
 * Builds one party's result line out of plain UI parts and keeps handles to those that change.
 * create lays out the icon, name, track and share text from left to right, and ends with setRatio,
 * which sizes the bar and writes the number. A caller can pass a narrower width; the bar alone
 * gives up the space.
 */
#include "election/election_process_party_item.h"

#include <algorithm>
#include <cstdio>

#include "campaign/map/map_views.h"
#include "campaign/text_fit.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/current_game.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// A party without a colour shows the map's neutral grey.
engine::Color partyColour(const JsonNode& data) {
    return data.HasField("color") && !data["color"].str().empty() ? data["color"].color() : MapViews::kGrey;
}

}  // namespace

ElectionProcessPartyItem* ElectionProcessPartyItem::create(GameObject& parent, const std::string& party,
                                                           const JsonNode& data, float share, float width) {
    GameObject* root = UiFactory::image(parent, "ElectionProcessPartyItem", Theme::glass, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({width, kHeight});
    auto* item = root->addComponent<ElectionProcessPartyItem>();
    item->barWidth = width - kLabelsWidth;
    item->json = data;

    GameObject* icon = UiFactory::image(*root, "partyIcon", engine::Color::white());
    UiFactory::rect(*icon).place({0, 0.5f}, {52, 52}, {10, 0}, {0, 0.5f});
    auto* image = icon->getComponent<engine::Image>();
    // The player's own logo applies when the party is custom and a logo is set; otherwise the
    // picture comes from the party's data.
    if (party == CurrentGame::partyShortName() && CurrentGame::isCustomParty() && CurrentGame::partyLogo) {
        image->sprite = CurrentGame::partyLogo;
    } else if (auto sprite = ResourcePictures::sprite("party-icons/" + data["icon"].str())) {
        image->sprite = sprite;
    } else {
        // No picture: the plain white square is tinted and serves as a colour mark.
        image->setColor(partyColour(data));
    }
    item->partyIcon = image;

    GameObject* name = UiFactory::text(*root, "nameText", "", Theme::FontSize::small, Theme::text);
    UiFactory::rect(*name).place({0, 0.5f}, {130, 56}, {72, 0}, {0, 0.5f});
    auto* nameLabel = name->getComponent<engine::Text>();
    nameLabel->font = Theme::boldFont();
    nameLabel->alignment = engine::TextAnchor::MiddleLeft;
    setFittedText(*nameLabel, data.HasField("name") ? data["name"].str() : party, Theme::FontSize::small);
    item->nameText = nameLabel;

    GameObject* track = UiFactory::image(*root, "track", Theme::track, Theme::roundedRect());
    UiFactory::rect(*track).place({0, 0.5f}, {item->barWidth, 28}, {210, 0}, {0, 0.5f});
    GameObject* fill = UiFactory::image(*track, "bar", partyColour(data), Theme::roundedRect());
    auto& barRect = UiFactory::rect(*fill);
    // Starts with no width; setRatio sets it from the share.
    barRect.place({0, 0.5f}, {0, 28}, {0, 0}, {0, 0.5f});
    item->bar = &barRect;

    GameObject* ratio = UiFactory::text(*root, "ratioText", "", Theme::FontSize::small, Theme::text);
    UiFactory::rect(*ratio).place({1, 0.5f}, {130, 56}, {-10, 0}, {1, 0.5f});
    ratio->getComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleRight;
    ratio->getComponent<engine::Text>()->wrap = false;
    item->ratioText = ratio->getComponent<engine::Text>();
    // Last, because it needs barWidth, bar and ratioText in place.
    item->setRatio(share);
    return item;
}

// Takes a percentage. On a 240 track, 25 gives a bar of 60. The bar is clamped to the track, while
// mRatio and the text keep the value as given.
void ElectionProcessPartyItem::setRatio(float value) {
    mRatio = value;
    if (engine::RectTransform* rect = bar.get()) {
        rect->setSizeDelta({barWidth * std::clamp(value, 0.0f, 100.0f) / 100.0f, rect->sizeDelta().y});
    }
    char text[32];
    std::snprintf(text, sizeof text, "%%%.2f", value);
    if (engine::Text* label = ratioText.get()) label->setText(text);
}

}  // namespace vorn
