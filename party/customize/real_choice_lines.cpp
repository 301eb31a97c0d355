/*
 * Builds the lines and tiles from which the player picks a real leader or party. Pictures and
 * texts come from the content entries, and a press goes to the Customize screen with the leader's
 * tag or the party's id. Leader lines can be updated in place: they carry their tag in a
 * RealLeaderLine, and markLeader and refreshLocks find the ring and the price by the child names
 * "selected" and "priceArea", so those names must stay the same in the helpers that create them.
 */
#include "party/customize/real_choice_lines.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "party/customize/customize.h"
#include "party/customize/customize_items.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "ui/theme.h"

namespace vorn {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

namespace {

constexpr Vector2 kLeaderLine{640, 116};
constexpr Vector2 kPartyTile{150, 186};

// The ring is made even when not selected and only hidden, so that markLeader can show it later.
// It reaches 6 past the parent on each side, 162 by 198 around a 150 by 186 tile, and takes no
// pointer, leaving presses to the button.
GameObject* ring(GameObject& parent, bool selected) {
    GameObject* mark = UiFactory::image(parent, "selected", Theme::highlight, Theme::roundedRect());
    UiFactory::rect(*mark).setOffsetMin({-6, -6});
    UiFactory::rect(*mark).setOffsetMax({6, 6});
    mark->setAsFirstSibling();
    mark->getComponent<engine::Image>()->raycastTarget = false;
    mark->setActive(selected);
    return mark;
}

// Any currency other than "gold" gets the budget coin. The price is not tested here, so the
// callers decide whether it is to be seen.
GameObject* priceArea(GameObject& parent, const JsonNode& item, Vector2 size, Vector2 at) {
    GameObject* area = UiFactory::node(parent, "priceArea");
    UiFactory::rect(*area).place({0.5f, 0}, size, at, {0.5f, 0});
    const bool gold = item["currency"].str() == "gold";
    GameObject* coin = UiFactory::image(*area, gold ? "goldIcon" : "budgetIcon", gold ? Theme::gold : Theme::budget,
                                        Theme::circle());
    UiFactory::rect(*coin).place({0, 0.5f}, {30, 30}, {8, 0}, {0, 0.5f});
    GameObject* amount = UiFactory::text(*area, "priceText", std::to_string(item["price"].i()), Theme::FontSize::small,
                                         Theme::text, engine::TextAnchor::MiddleLeft);
    // The coin ends at 8 + 30 = 38, which leaves a gap of 8 before the number.
    UiFactory::rect(*amount).setOffsetMin({46, 0});
    return area;
}

}  // namespace

GameObject* RealChoiceLines::leaderLine(GameObject& list, const std::string& tag, const JsonNode& leader, bool selected) {
    const JsonNode party = ContentsData::json()["parties"][leader["party"].str()];
    GameObject* line = UiFactory::image(list, "leader_" + tag, Theme::panel, Theme::roundedRect());
    UiFactory::rect(*line).setSizeDelta(kLeaderLine);
    line->addComponent<engine::LayoutElement>(kLeaderLine.x, kLeaderLine.y);
    line->addComponent<RealLeaderLine>()->tag = tag;
    ring(*line, selected);

    GameObject* disc = UiFactory::image(*line, "partyIcon", party["color"].color(), Theme::circle());
    UiFactory::rect(*disc).place({0, 0.5f}, {92, 92}, {14, 0}, {0, 0.5f});
    GameObject* logo = UiFactory::image(*disc, "partyLogo", engine::Color::white(),
                                        ResourcePictures::sprite("party-icons/" + party["icon"].str()));
    UiFactory::rect(*logo).setOffsetMin({12, 12});
    UiFactory::rect(*logo).setOffsetMax({-12, -12});

    GameObject* name = UiFactory::text(*line, "leaderName", Lang::text(leader["name"].str()), Theme::FontSize::body,
                                       Theme::text, engine::TextAnchor::LowerLeft);
    UiFactory::rect(*name).place({0, 1}, {400, 56}, {124, -6}, {0, 1});
    name->getComponent<engine::Text>()->font = Theme::boldFont();
    fitText(*name->getComponent<engine::Text>(), 400, 56, Theme::FontSize::caption);
    GameObject* title = UiFactory::text(*line, "partyName", Lang::text(party["title"].str()), Theme::FontSize::small,
                                        Theme::mutedText, engine::TextAnchor::UpperLeft);
    UiFactory::rect(*title).place({0, 0}, {400, 50}, {124, 8}, {0, 0});
    fitText(*title->getComponent<engine::Text>(), 400, 50, Theme::FontSize::caption * 0.8f);

    // The helper sets the area at the bottom centre, and the second placing moves it to the right
    // edge. It is built for leaders without a price too, hidden, so that refreshLocks has it to
    // switch.
    GameObject* price = priceArea(*line, leader, {120, 44}, {0, 0});
    auto& priceRect = UiFactory::rect(*price);
    priceRect.place({1, 0.5f}, {120, 44}, {-14, 0}, {1, 0.5f});
    price->setActive(leader.HasField("price") && !Permanent::isOwned(leader));

    auto* button = line->addComponent<engine::Button>();
    // The tag is captured by value and the screen is looked up at the press, so a press after the
    // screen has gone does nothing.
    button->addListener([tag] {
        if (Customize* screen = Customize::instance.get()) screen->onRealLeaderChosen(tag);
    });
    return line;
}

// Inactive lines are searched too. Rings that do not match are switched off, so a tag found on no
// line clears the selection.
void RealChoiceLines::markLeader(GameObject& list, const std::string& tag) {
    for (auto* line : list.getComponentsInChildren<RealLeaderLine>(true)) {
        if (GameObject* mark = line->gameObject().findChild("selected")) mark->setActive(line->tag == tag);
    }
}

// Repeats the test of leaderLine with the ownership as it is now: a leader bought since then loses
// its price while its line is kept.
void RealChoiceLines::refreshLocks(GameObject& list) {
    const JsonNode leaders = ContentsData::json()["leaders"];
    for (auto* line : list.getComponentsInChildren<RealLeaderLine>(true)) {
        const JsonNode leader = leaders[line->tag];
        if (GameObject* price = line->gameObject().findChild("priceArea")) {
            price->setActive(leader.HasField("price") && !Permanent::isOwned(leader));
        }
    }
}

GameObject* RealChoiceLines::partyLine(GameObject& list, int id, const JsonNode& party, bool selected) {
    GameObject* tile = UiFactory::image(list, "party_" + party["name"].str(), Theme::panel, Theme::roundedRect());
    UiFactory::rect(*tile).setSizeDelta(kPartyTile);
    tile->addComponent<engine::LayoutElement>(kPartyTile.x, kPartyTile.y);
    ring(*tile, selected);
    // A party whose "o" is true is shown without a price. No price area is built then, so a change
    // needs a new tile.
    const bool priced = party.HasField("price") && !party.isTrue("o");
    GameObject* disc = UiFactory::image(*tile, "selfImage", party["color"].color(), Theme::circle());
    const float padding = priced ? 14 : 10;
    // With a price the disc is 150 - 28 = 122 wide and 186 - 50 - 14 = 122 high, and its lower
    // edge at 50 clears the price area, which ends at 6 + 40 = 46.
    UiFactory::rect(*disc).setOffsetMin({padding, priced ? 50.0f : padding + 18});
    UiFactory::rect(*disc).setOffsetMax({-padding, -padding});
    disc->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* logo = UiFactory::image(*disc, "insideImage", engine::Color::white(),
                                        ResourcePictures::sprite("party-icons/" + party["icon"].str()));
    UiFactory::rect(*logo).setOffsetMin({16, 16});
    UiFactory::rect(*logo).setOffsetMax({-16, -16});
    logo->getComponent<engine::Image>()->raycastTarget = false;
    if (priced) priceArea(*tile, party, {kPartyTile.x - 12, 40}, {0, 6});
    auto* button = tile->addComponent<engine::Button>();
    button->addListener([id] {
        if (Customize* screen = Customize::instance.get()) screen->onRealPartyChosen(id);
    });
    return tile;
}

}  // namespace vorn
