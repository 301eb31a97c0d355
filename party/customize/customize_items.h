#pragma once
// The lines of the customisation screen's lists: classes (tabs), categories, wardrobe and
// appearance tiles, body sliders and colour swatches. Each is a tile with a highlight ring
// while selected; a tap tells the screen (`Customize::instance`).
#include <memory>
#include <string>
#include <string_view>

#include "base/json_node.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace vorn {

// What every tile shares: the highlight ring.
class CustomizeTile : public engine::Component {
public:
    engine::Handle<engine::GameObject> selectedMark;
    engine::Handle<engine::Image> face;
    void setState(bool _selected);
    bool selected() const;

protected:
    void onCloned(const engine::CloneMap& map) override;
};

class ClassItem : public CustomizeTile {
public:
    int id = 0;
    static ClassItem* init(engine::GameObject& parent, int _id, const JsonNode& _json);
    void onClick();
};

class CategoryItem : public CustomizeTile {
public:
    std::string key;
    static CategoryItem* init(engine::GameObject& parent, const std::string& _key, const JsonNode& _json);
    void onClick();
};

class CategoryPartyItem : public CustomizeTile {
public:
    int id = 0;
    static CategoryPartyItem* init(engine::GameObject& parent, int _id, const JsonNode& _json);
    void onClick();
};

// A wardrobe tile: the item's tint or its recipe's picture, its price unless owned.
class DetailItem : public CustomizeTile {
public:
    int id = 0;
    std::string categoryKey;
    JsonNode category;
    JsonNode json;
    static DetailItem* init(engine::GameObject& parent, int _id, const std::string& _categoryKey, const JsonNode& _category,
                            const JsonNode& _json, std::shared_ptr<engine::Sprite> _picture, bool _owned);
    void onClick();
    // Wears it and stores it with its colour tables at 0.
    void show();
};

// A tile of a custom party's appearance: an emblem on black, or a colour.
class DetailPartyItem : public CustomizeTile {
public:
    int catId = 0;
    int id = 0;
    static DetailPartyItem* init(engine::GameObject& parent, int _catId, int _id, std::shared_ptr<engine::Sprite> _logo,
                                 engine::Color _color);
    void onClick();
};

class DetailSliderItem : public engine::Component {
public:
    std::string categoryKey;
    JsonNode json;
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Text> valueText;
    static DetailSliderItem* init(engine::GameObject& parent, const std::string& _categoryKey, const JsonNode& _json);
    void setSliderValue(float _value);
    void onSliderValueChange(float _value);
    // "precision" decimals (or none) and the translated "unit".
    std::string valueLabel(float _value) const;

protected:
    void onCloned(const engine::CloneMap& map) override;
};

class ColorTableItem : public CustomizeTile {
public:
    int id = 0;
    std::string categoryKey;
    std::string table;
    bool itemColor = false;  // a strip of a wardrobe item's own colours
    static ColorTableItem* init(engine::GameObject& parent, int _id, const std::string& _categoryKey,
                                const std::string& _table, engine::Color _color, bool _itemColor, float _size);
    void onClick();
};

// Shrinks the text until every word fits `width` and the lines fit `height`; never below `minSize`.
void fitText(engine::Text& text, float width, float height, float minSize);

}  // namespace vorn
