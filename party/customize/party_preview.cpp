/*
 * Builds a preview of the custom party and fills it from the current game. build lays out the
 * disc, the emblem and two texts and sorts the pictures into groups by tag. apply can then run
 * after a change: it passes the chosen value of an appearance slot to the group with the same tag
 * and rewrites both names. onCloned keeps the stored handles right when the object is copied.
 */
#include "party/customize/party_preview.h"

#include <algorithm>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/ui/ui_factory.h"
#include "party/customize/customize_items.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "ui/theme.h"

namespace vorn {

using engine::GameObject;
using engine::UiFactory;

PartyPreview* PartyPreview::build(GameObject& parent) {
    GameObject* root = UiFactory::node(parent, "partyPreview");
    auto* preview = root->addComponent<PartyPreview>();
    GameObject* disc = UiFactory::image(*root, "colorBgr", engine::Color::white(), Theme::circle());
    UiFactory::rect(*disc).place({0.5f, 1}, {300, 300}, {0, 0}, {0.5f, 1});
    GameObject* emblem = UiFactory::image(*disc, "logo", engine::Color::white());
    UiFactory::rect(*emblem).setOffsetMin({50, 50});
    UiFactory::rect(*emblem).setOffsetMax({-50, -50});
    GameObject* shortName = UiFactory::text(*root, "shortName", "", Theme::FontSize::display, Theme::lightText);
    UiFactory::rect(*shortName).place({0.5f, 1}, {560, 110}, {0, -310}, {0.5f, 1});
    shortName->getComponent<engine::Text>()->font = Theme::boldFont();
    GameObject* name = UiFactory::text(*root, "partyName", "", Theme::FontSize::title, Theme::lightText);
    // Starts where the short name ends: 310 down plus its height of 110 is 420.
    UiFactory::rect(*name).place({0.5f, 1}, {620, 130}, {0, -420}, {0.5f, 1});

    // The emblem stands in two groups, so its picture and its colour can come from separate slots.
    preview->taggedObjects = {
        {"colorBgr", {engine::Handle<GameObject>(disc)}},
        {"logo", {engine::Handle<GameObject>(emblem)}},
        {"colorLogo", {engine::Handle<GameObject>(emblem)}},
    };
    preview->shortNameText = shortName->getComponent<engine::Text>();
    preview->nameText = name->getComponent<engine::Text>();
    return preview;
}

int PartyPreview::storedIndex(const JsonNode& entry) {
    const int count = ContentsData::json()[entry["items"].str()].count();
    const int stored = CurrentGame::getPartySlotData(entry["tag"].str()).i();
    if (stored >= 0 && stored < count) return stored;
    // With 5 items a default of 9 becomes 4. For an empty list the upper bound is held at 0, since
    // std::clamp needs a low bound no greater than the high one; 0 is then returned though the
    // list has no such item.
    const int fallback = std::clamp(entry["defaultId"].i(), 0, std::max(0, count - 1));
    engine::Log::warning("party slot " + entry["tag"].str() + " " + std::to_string(stored) + " not in " +
                         entry["items"].str() + ", " + std::to_string(fallback) + " is used");
    return fallback;
}

void PartyPreview::apply(GameObject& object) {
    auto* preview = object.getComponent<PartyPreview>();
    if (!preview) return;
    for (const JsonNode& entry : ContentsData::json()["custom-parties"]) {
        const std::string list = entry["items"].str();
        const std::string value = ContentsData::json()[list][storedIndex(entry)].str();
        const std::string type = entry["type"].str();
        for (const TaggedObjects& group : preview->taggedObjects) {
            // A logo is named by its list and value together, "list/value"; other types take the
            // bare value.
            if (group.tag == entry["tag"].str()) group.exec(type, type == "logo" ? list + "/" + value : value);
        }
    }
    if (engine::Text* text = preview->shortNameText.get()) {
        text->setText(CurrentGame::partyShortName());
        // Back to the full size before fitting, so a short name does not start from the size left
        // by a longer one.
        text->fontSize = Theme::FontSize::display;
        fitText(*text, 560, 110, Theme::FontSize::body);
    }
    if (engine::Text* text = preview->nameText.get()) {
        text->setText(CurrentGame::partyName());
        text->fontSize = Theme::FontSize::title;
        fitText(*text, 620, 130, Theme::FontSize::small);
    }
}

// Without this the copy's handles would still lead to the source's objects, and apply on the copy
// would change the source.
void PartyPreview::onCloned(const engine::CloneMap& map) {
    for (TaggedObjects& group : taggedObjects) {
        for (auto& item : group.objectItems) item = map.map(item);
    }
    shortNameText = map.map(shortNameText);
    nameText = map.map(nameText);
}

}  // namespace vorn
