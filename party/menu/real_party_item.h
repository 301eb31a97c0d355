#pragma once
// A line of the real-party list: the party's logo and, unless it is free, its price with
// the icon of its currency. A party whose price is shown is charged when it is chosen for
// a new game (`charge`); a free one shows no price and sits with a padding of 10.
#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class RealItemsOwner;

class RealPartyItem : public engine::Component {
public:
    static RealPartyItem* create(engine::GameObject& parent);

    RealPartyItem* init(engine::Component* _owner, int _id, const JsonNode& _json);
    void setState(bool _state);
    void onClick();

    // A price with its currency, unless the party is marked free ("o").
    static bool showsPrice(const JsonNode& party);
    // Pays a shown price (the wallet asks for more money itself when there is too little);
    // true when the party may be taken: free, or paid now.
    static bool charge(const JsonNode& party);

    static constexpr float kFreePadding = 10.0f;

    engine::Handle<engine::Component> owner;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::Image> insideImage;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Image> goldIcon;
    engine::Handle<engine::Image> budgetIcon;
    engine::Handle<engine::GameObject> selectedIcon;
    engine::Handle<engine::GameObject> priceArea;
    JsonNode json;
    int id = 0;
};

}  // namespace vorn
