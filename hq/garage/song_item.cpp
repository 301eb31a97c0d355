/*
 * Builds one row of the song list and handles its two taps, which are independent of each other.
 * The play button passes the row to the selector, which does the loading and playing and reports
 * back through setPlaying. A tap on the row itself chooses an owned song, or offers one that is
 * not owned and chooses it once it is paid for. Choosing here only marks the row and tells the
 * selector; nothing is stored until the selector's OK.
 */
#include "hq/garage/song_item.h"

#include <string>

#include "core/analytics_utils.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "hq/garage/song_selector.h"
#include "sound/song_files.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/stocks.h"
#include "ui/buy_dialog.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// The play button's label is one of these; showPicture picks it.
constexpr const char* kPlay = "▶";
constexpr const char* kStop = "■";
constexpr const char* kDownload = "↓";

}  // namespace

// Creates the row and its parts, then calls init, which needs the handles set here to write the
// title, price and button label.
SongItem* SongItem::create(GameObject& parent, SongSelector& owner, const JsonNode& song) {
    GameObject* object = UiFactory::image(parent, "song_" + song["var"].str(), engine::Color::white(), Theme::roundedRect());
    UiFactory::rect(*object).setSizeDelta(kSize);
    auto* item = object->addComponent<SongItem>();
    item->selfImage = engine::Handle<engine::Image>(object->getComponent<engine::Image>());
    object->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &SongItem::onClick));

    GameObject* play = UiFactory::button(*object, "playButton", "glyph", kPlay, Theme::primary, Theme::lightText, Theme::circle());
    UiFactory::rect(*play).place({0, 0.5f}, {76, 76}, {16, 0}, {0, 0.5f});
    // The play button has a listener of its own, apart from the one that chooses the row.
    play->getComponent<engine::Button>()->addListener(engine::bindMethod(*item, &SongItem::playTestSong));
    item->soundPlayImage = engine::Handle<GameObject>(play);
    auto* glyph = play->findChild("glyph")->getComponent<engine::Text>();
    glyph->fontSize = Theme::FontSize::large;
    item->soundStopPlay = engine::Handle<engine::Text>(glyph);

    GameObject* title = UiFactory::text(*object, "titleText", "", Theme::FontSize::large, Theme::text, engine::TextAnchor::MiddleLeft);
    // In a row 1040 wide, the play button ends at 92, the title runs from 116 to 756 and the price
    // area starts at 802, so they do not overlap.
    UiFactory::rect(*title).place({0, 0.5f}, {640, 90}, {116, 0}, {0, 0.5f});
    item->titleText = engine::Handle<engine::Text>(title->getComponent<engine::Text>());

    GameObject* price = UiFactory::image(*object, "priceArea", Theme::primary, Theme::roundedRect());
    UiFactory::rect(*price).place({1, 0.5f}, {220, 64}, {-18, 0}, {1, 0.5f});
    price->getComponent<engine::Image>()->raycastTarget = false;
    item->priceArea = engine::Handle<GameObject>(price);
    for (auto [name, color] : {std::pair{"goldIcon", Theme::gold}, std::pair{"budgetIcon", Theme::budget}}) {
        GameObject* icon = UiFactory::image(*price, name, color, Theme::circle());
        UiFactory::rect(*icon).place({0, 0.5f}, {44, 44}, {12, 0}, {0, 0.5f});
        icon->getComponent<engine::Image>()->raycastTarget = false;
        (std::string_view(name) == "goldIcon" ? item->goldIcon : item->budgetIcon) = engine::Handle<GameObject>(icon);
    }
    GameObject* text = UiFactory::text(*price, "priceText", "", Theme::FontSize::large, Theme::lightText);
    auto& textRect = UiFactory::rect(*text);
    textRect.setOffsetMin({64, 0});
    textRect.setOffsetMax({-10, 0});
    item->priceText = engine::Handle<engine::Text>(text->getComponent<engine::Text>());

    item->init(song, &owner);
    return item;
}

// Leaves the row unmarked; the selector marks the stored song afterwards. check comes last and
// gives the play button its first label.
void SongItem::init(const JsonNode& _json, SongSelector* _owner) {
    json = _json;
    owner = engine::Handle<SongSelector>(_owner);
    if (titleText) titleText->setText(Lang::text(json["title"].str()));
    refreshPrice();
    setState(false);
    check();
}

// Run again after a purchase, when isOwned has become true and the price area disappears. The text
// and icons are left as they were once the area is hidden.
void SongItem::refreshPrice() {
    const bool priced = Stocks::isBuyable(json) && !CurrentGame::isOwned(json);
    if (priceArea) priceArea->setActive(priced);
    if (!priced) return;
    if (priceText) priceText->setText(std::to_string(json["price"].i()));
    if (goldIcon) goldIcon->setActive(Stocks::isGold(json));
    if (budgetIcon) budgetIcon->setActive(!Stocks::isGold(json));
}

// Changes only this row's looks. The selector keeps its own record of the chosen row, so a caller
// that marks one by hand must also update that record, as deselectAll does.
void SongItem::setState(bool marked) {
    marked_ = marked;
    if (selfImage) selfImage->setColor(marked ? Theme::ok : engine::Color::white());
    if (titleText) titleText->setColor(marked ? Theme::lightText : Theme::text);
}

// Only swaps the label; the sound itself is started and stopped by the selector.
void SongItem::setPlaying(bool playing) {
    mIsPlaying = playing;
    showPicture();
}

// Stores the answer in isDownloaded, which showPicture reads, so it has to be called again after a
// download for the arrow to go away.
bool SongItem::check() {
    const std::string song = var();
    isDownloaded = SongFiles::isResourceSong(song) || SongFiles::fileExists(song);
    showPicture();
    return isDownloaded;
}

void SongItem::showPicture() {
    // Playing wins over downloaded: a song being fetched for its preview already shows the stop
    // sign, although it is not on the device yet.
    if (soundStopPlay) soundStopPlay->setText(mIsPlaying ? kStop : (isDownloaded ? kPlay : kDownload));
}

void SongItem::onClick() {
    SongSelector* selector = owner.get();
    // Taps are ignored while the selector is shrinking away.
    if (!selector || selector->closing()) return;
    if (CurrentGame::isOwned(json)) {
        selector->deselectAll(this);
        setState(true);
        return;
    }
    engine::Handle<SongItem> self(this);
    JsonNode song = json;
    // The callback holds a handle to the row and a copy of the song, because the row may be
    // destroyed before the answer comes.
    BuyDialog::ask(true, "ARE_YOU_SURE_TO_BUY_THIS_SONG", {}, [self, song](bool result) {
        if (!result || !Stocks::hasEnough(song) || !Stocks::spendPrice(song)) return;
        CurrentGame::addOwned(song, true);
        if (AnalyticsUtils* analytics = VornRules::analytics) analytics->logHQContentEvent("garage_buy_song", song["var"].str());
        SongItem* item = self.get();
        // The purchase is already booked at this point; without a row there is simply nothing left
        // to redraw.
        if (!item) return;
        item->refreshPrice();
        if (SongSelector* selector = item->owner.get()) selector->deselectAll(item);
        item->setState(true);
    });
}

// Ownership is not checked, so a song can be heard before it is bought.
void SongItem::playTestSong() {
    if (SongSelector* selector = owner.get()) selector->playMusic(this);
}

}  // namespace vorn
