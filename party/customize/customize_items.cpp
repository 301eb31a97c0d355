/*
 * Builds the tiles, body sliders and colour swatches of the customisation screen and passes what
 * the player does with them to the screen. The tile classes go through one template, which makes
 * the clear root with its button, the ring and the face, and wires a tap to the class's onClick;
 * their init then stores the ids or JSON that onClick hands back. The items decide nothing
 * themselves: they look the screen up at the moment of the tap and drop the tap when there is
 * none. Child objects are held as handles, which have to be remapped when an item is cloned.
 */
#include "party/customize/customize_items.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/clone_map.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "party/customize/customize.h"
#include "party/resource_pictures.h"
#include "state/lang.h"
#include "ui/buy_dialog.h"
#include "ui/theme.h"

namespace vorn {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

namespace {

// How far the ring reaches past the tile on each side: a 150 x 150 tile gets a 162 x 162 ring, of
// which the face leaves only the border visible.
constexpr float kRing = 6;
constexpr Vector2 kCategorySize{164, 72};
constexpr Vector2 kClassSize{200, 56};
constexpr Vector2 kTileSize{150, 150};

// A tile: the highlight ring behind its face; what the tile shows goes on top of the face.
template <class T>
T* tile(GameObject& parent, const std::string& name, Vector2 size, Color fill) {
    // The root is invisible but takes the taps. Ring and face turn raycastTarget off so that they
    // don't catch them instead.
    GameObject* object = UiFactory::image(parent, name, Color::clear());
    UiFactory::rect(*object).setSizeDelta(size);
    object->addComponent<engine::LayoutElement>(size.x, size.y);
    object->addComponent<engine::Button>();
    // Made before the face because later siblings are drawn on top; the other way round the ring
    // would cover the face.
    GameObject* ring = UiFactory::image(*object, "selected", Theme::highlight, Theme::roundedRect());
    auto& ringRect = UiFactory::rect(*ring);
    ringRect.setOffsetMin({-kRing, -kRing});
    ringRect.setOffsetMax({kRing, kRing});
    ring->getComponent<engine::Image>()->raycastTarget = false;
    ring->setActive(false);
    GameObject* face = UiFactory::image(*object, "face", fill, Theme::roundedRect());
    face->getComponent<engine::Image>()->raycastTarget = false;
    // T has to derive from CustomizeTile and offer onClick(), as the lines below use both.
    T* item = object->addComponent<T>();
    item->selectedMark = ring;
    item->face = face->getComponent<engine::Image>();
    // The listener keeps a handle, not the raw pointer, so a tap that arrives after the item is
    // gone finds null and does nothing.
    engine::Handle<T> self(item);
    object->getComponent<engine::Button>()->addListener([self] {
        if (T* t = self.get()) t->onClick();
    });
    return item;
}

// Lets the text shrink down to about three quarters of the caption size to fit the box.
engine::Text* label(GameObject& parent, const std::string& text, float size, Color color, Vector2 box) {
    GameObject* object = UiFactory::text(parent, "label", text, size, color);
    auto* t = object->getComponent<engine::Text>();
    fitText(*t, box.x, box.y, Theme::FontSize::caption * 0.75f);
    return t;
}

// Null while no screen exists, so callers test the result before using it.
Customize* screen() { return Customize::instance.get(); }

}  // namespace

// Finds the size by trial, one unit smaller each round, and stops at the first that fits. From 24
// with a minSize of 20 it measures 24, 23, 22 and 21, then leaves 20 without measuring it, so the
// text may still overflow. Text that starts at minSize or below is left as it is.
void fitText(engine::Text& text, float width, float height, float minSize) {
    while (text.fontSize > minSize) {
        // A word wider than the box would be cut, so the widest word decides too.
        float widest = 0;
        // Each word is put into the component itself, so it is measured with the real font and the
        // current size.
        std::istringstream words(text.text());
        std::string word;
        // Has to be a copy, since the loop overwrites the component's text and the whole is put
        // back afterwards.
        const std::string whole = text.text();
        while (words >> word) {
            text.setText(word);
            widest = std::max(widest, text.preferredWidth());
        }
        text.setText(whole);
        // The height is measured with lines wrapped at the box's width, so it needs the whole text
        // back in place first.
        if (widest <= width && text.preferredHeight(width) <= height) return;
        text.fontSize -= 1;
    }
}

// The ring's active flag is the selection itself; there is no separate bool to keep in step with
// it.
void CustomizeTile::setState(bool _selected) {
    if (GameObject* mark = selectedMark.get()) mark->setActive(_selected);
}

// A tile whose ring is gone counts as not selected.
bool CustomizeTile::selected() const {
    GameObject* mark = selectedMark.get();
    return mark && mark->activeSelf();
}

// Without this the copy's handles would still lead to the original's children, and selecting the
// copy would light the original's ring.
void CustomizeTile::onCloned(const engine::CloneMap& map) {
    selectedMark = map.map(selectedMark);
    face = map.map(face);
}

// The title is a language key. Its box is the tile less 8 units left and right and 4 above and
// below, so 184 x 48.
ClassItem* ClassItem::init(GameObject& parent, int _id, const JsonNode& _json) {
    auto* item = tile<ClassItem>(parent, "class_" + std::to_string(_id), kClassSize, Theme::primary);
    item->id = _id;
    label(item->gameObject(), Lang::text(_json["title"].str()), Theme::FontSize::small, Theme::lightText,
          {kClassSize.x - 16, kClassSize.y - 8});
    return item;
}

// The blocker's click action runs before the screen hears of the tap. CategoryItem keeps the same
// order; the other tiles go straight to the screen.
void ClassItem::onClick() {
    BuyDialogBlocker::executeClickAction();
    if (Customize* s = screen()) s->prepareCategoryItems(id);
}

CategoryItem* CategoryItem::init(GameObject& parent, const std::string& _key, const JsonNode& _json) {
    auto* item = tile<CategoryItem>(parent, "cat_" + _key, kCategorySize, Theme::primary);
    item->key = _key;
    label(item->gameObject(), Lang::text(_json["title"].str()), Theme::FontSize::small, Theme::lightText,
          {kCategorySize.x - 14, kCategorySize.y - 8});
    return item;
}

void CategoryItem::onClick() {
    BuyDialogBlocker::executeClickAction();
    if (Customize* s = screen()) s->prepareDetailItems(key, true);
}

// The tag only names the object; the screen is told the id.
CategoryPartyItem* CategoryPartyItem::init(GameObject& parent, int _id, const JsonNode& _json) {
    const Vector2 size{270, 72};
    auto* item = tile<CategoryPartyItem>(parent, "partyCat_" + _json["tag"].str(), size, Theme::primary);
    item->id = _id;
    label(item->gameObject(), Lang::text(_json["title"].str()), Theme::FontSize::small, Theme::lightText,
          {size.x - 16, size.y - 8});
    return item;
}

void CategoryPartyItem::onClick() {
    if (Customize* s = screen()) s->prepareCustomPartyDetailItems(id, false);
}

DetailItem* DetailItem::init(GameObject& parent, int _id, const std::string& _categoryKey, const JsonNode& _category,
                             const JsonNode& _json, std::shared_ptr<engine::Sprite> _picture, bool _owned) {
    // A "color" field makes a plain swatch of that colour, and the picture passed in goes unused.
    // Otherwise the picture is drawn in white, which leaves its own colours unchanged.
    const bool tinted = _json.HasField("color");
    auto* item = tile<DetailItem>(parent, "detail_" + std::to_string(_id), kTileSize, Theme::panel);
    item->id = _id;
    item->categoryKey = _categoryKey;
    item->category = _category;
    item->json = _json;
    GameObject& object = item->gameObject();
    GameObject* swatch = UiFactory::image(object, "picture", tinted ? _json["color"].color() : Color::white(),
                                          tinted ? Theme::roundedRect() : std::move(_picture));
    auto& swatchRect = UiFactory::rect(*swatch);
    // An owned tile has 10 units free all round, giving a 130 x 130 picture. With a price the
    // picture is 122 x 88, as its bottom edge moves up to 48 to clear the price row, which ends at
    // 6 + 40 = 46.
    const float padding = _owned ? 10 : 14;
    swatchRect.setOffsetMin({padding, _owned ? padding : 48});
    swatchRect.setOffsetMax({-padding, -padding});
    swatch->getComponent<engine::Image>()->raycastTarget = false;
    // Comes after the swatch is made, so it overrides both a tint and a picture.
    if (_json["recipe"].str().empty()) {
        // The empty recipe takes the slot off: shown as "none".
        swatch->getComponent<engine::Image>()->setColor(Color::white());
        swatch->getComponent<engine::Image>()->sprite = ResourcePictures::sprite("generic-icons/none");
    }
    if (!_owned) {
        GameObject* price = UiFactory::node(object, "priceArea");
        UiFactory::rect(*price).place({0.5f, 0}, {kTileSize.x - 12, 40}, {0, 6}, {0.5f, 0});
        // Anything but "gold" is drawn in the budget colour.
        const bool gold = _json["currency"].str() == "gold";
        GameObject* coin = UiFactory::image(*price, "currencyIcon", gold ? Theme::gold : Theme::budget, Theme::circle());
        UiFactory::rect(*coin).place({0, 0.5f}, {30, 30}, {10, 0}, {0, 0.5f});
        GameObject* amount = UiFactory::text(*price, "priceText", std::to_string(_json["price"].i()), Theme::FontSize::small,
                                             Theme::text, engine::TextAnchor::MiddleLeft);
        // The coin ends at 10 + 30 = 40, which leaves a gap of 8 before the number.
        UiFactory::rect(*amount).setOffsetMin({48, 0});
    }
    return item;
}

void DetailItem::onClick() {
    if (Customize* s = screen()) s->onWardrobeItemClick(category, categoryKey, json);
}

// Goes directly to wearItem, without the onWardrobeItemClick step that a tap takes.
void DetailItem::show() {
    if (Customize* s = screen()) s->wearItem(category, categoryKey, json);
}

DetailPartyItem* DetailPartyItem::init(GameObject& parent, int _catId, int _id, std::shared_ptr<engine::Sprite> _logo,
                                       Color _color) {
    // With a logo the colour argument is ignored and the face is black; without one the face
    // itself shows the colour and no picture is made.
    const bool logo = _logo != nullptr;
    auto* item = tile<DetailPartyItem>(parent, "partyItem_" + std::to_string(_id), {118, 118},
                                       logo ? Color::black() : _color);
    item->catId = _catId;
    item->id = _id;
    if (logo) {
        GameObject* picture = UiFactory::image(item->gameObject(), "picture", Color::white(), std::move(_logo));
        UiFactory::rect(*picture).setOffsetMin({14, 14});
        UiFactory::rect(*picture).setOffsetMax({-14, -14});
        picture->getComponent<engine::Image>()->raycastTarget = false;
    }
    return item;
}

void DetailPartyItem::onClick() {
    if (Customize* s = screen()) s->onCustomPartyItemClick(catId, id);
}

// Not a CustomizeTile: it has no ring and no button, and its input comes from the slider on the
// track.
DetailSliderItem* DetailSliderItem::init(GameObject& parent, const std::string& _categoryKey, const JsonNode& _json) {
    const Vector2 size{640, 150};
    GameObject* object = UiFactory::image(parent, "slider_" + _json["var"].str(), Theme::glass, Theme::roundedRect());
    UiFactory::rect(*object).setSizeDelta(size);
    object->addComponent<engine::LayoutElement>(size.x, size.y);
    auto* item = object->addComponent<DetailSliderItem>();
    item->categoryKey = _categoryKey;
    item->json = _json;

    GameObject* title = UiFactory::text(*object, "title", Lang::text(_json["title"].str()), Theme::FontSize::body, Theme::text,
                                        engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*title).place({0, 1}, {400, 56}, {28, -14}, {0, 1});
    GameObject* value = UiFactory::text(*object, "valueText", "", Theme::FontSize::body, Theme::primary,
                                        engine::TextAnchor::MiddleRight);
    UiFactory::rect(*value).place({1, 1}, {200, 56}, {-28, -14}, {1, 1});
    value->getComponent<engine::Text>()->font = Theme::boldFont();

    GameObject* track = UiFactory::image(*object, "track", Theme::track, Theme::roundedRect());
    UiFactory::rect(*track).place({0.5f, 0}, {size.x - 56, 34}, {0, 28}, {0.5f, 0});
    GameObject* fill = UiFactory::image(*track, "fill", Theme::ok, Theme::roundedRect());
    fill->getComponent<engine::Image>()->raycastTarget = false;
    // At 52 the handle stands 9 units out above and below the 34 high track. It takes no raycasts,
    // so the track, which carries the slider, gets the touch.
    GameObject* handle = UiFactory::image(*track, "handle", Theme::primary, Theme::circle());
    UiFactory::rect(*handle).setSizeDelta({52, 52});
    handle->getComponent<engine::Image>()->raycastTarget = false;
    auto* slider = track->addComponent<engine::Slider>();
    slider->minValue = _json["min"].n();
    slider->maxValue = _json["max"].n();
    // Precision 0 makes the slider step in whole numbers, in line with valueLabel, which then
    // prints no decimals.
    slider->wholeNumbers = _json["precision"].i() == 0;
    slider->fillRect = &UiFactory::rect(*fill);
    slider->handleRect = &UiFactory::rect(*handle);
    item->slider = slider;
    item->valueText = value->getComponent<engine::Text>();
    engine::Handle<DetailSliderItem> self(item);
    slider->onValueChanged([self](float v) {
        if (DetailSliderItem* s = self.get()) s->onSliderValueChange(v);
    });
    return item;
}

// This class doesn't inherit the tiles' remapping, so it maps its own two handles.
void DetailSliderItem::onCloned(const engine::CloneMap& map) {
    slider = map.map(slider);
    valueText = map.map(valueText);
}

std::string DetailSliderItem::valueLabel(float _value) const {
    // A negative precision would make printf fall back to six decimals, hence the floor of 0. With
    // precision 2 a value of 1.5 reads "1.50"; with 0, 1.7 reads "2".
    const int precision = std::max(0, json["precision"].i());
    char number[32];
    std::snprintf(number, sizeof number, "%.*f", precision, static_cast<double>(_value));
    const std::string unit = json["unit"].str();
    return unit.empty() ? std::string(number) : std::string(number) + " " + Lang::text(unit);
}

// The label is made from the value read back from the slider, so it shows what the slider really
// holds after its range and step are applied. The argument is used only when the slider is gone.
void DetailSliderItem::setSliderValue(float _value) {
    if (engine::Slider* s = slider.get()) s->setValue(_value);
    if (engine::Text* t = valueText.get()) t->setText(valueLabel(slider ? slider->value() : _value));
}

// The slider's listener ends here. The label follows the drag even when there is no screen to
// tell.
void DetailSliderItem::onSliderValueChange(float _value) {
    if (engine::Text* t = valueText.get()) t->setText(valueLabel(_value));
    if (Customize* s = screen()) s->onSliderChange(categoryKey, json, _value);
}

ColorTableItem* ColorTableItem::init(GameObject& parent, int _id, const std::string& _categoryKey, const std::string& _table,
                                     Color _color, bool _itemColor, float _size) {
    auto* item = tile<ColorTableItem>(parent, "color_" + std::to_string(_id), {_size, _size}, _color);
    // The tile template gives rounded rectangles; face and ring both have to become circles, or
    // the ring would not follow the swatch's outline.
    item->face->sprite = Theme::circle();
    item->selectedMark->getComponent<engine::Image>()->sprite = Theme::circle();
    item->id = _id;
    item->categoryKey = _categoryKey;
    item->table = _table;
    item->itemColor = _itemColor;
    return item;
}

void ColorTableItem::onClick() {
    if (Customize* s = screen()) s->onColorClick(categoryKey, table, id, itemColor);
}

}  // namespace vorn
