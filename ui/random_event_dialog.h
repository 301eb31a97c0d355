#pragma once
// A random event: its picture, a text naming a random city and the choices, some of which
// cost money. The game is paused while it is open.
#include <functional>
#include <string>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "state/random_events.h"

namespace vorn {

class RandomEventDialog;

class RandomEventDialogItem : public engine::Component {
public:
    RandomEventDialog* owner = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* priceText = nullptr;
    engine::GameObject* goldIcon = nullptr;
    engine::GameObject* budgetIcon = nullptr;
    engine::GameObject* priceArea = nullptr;
    JsonNode json;

    // A choice line under `parent`, built from code.
    static RandomEventDialogItem* create(engine::GameObject& parent);
    void init(RandomEventDialog* _owner, const JsonNode& _json);
    void onClick();
};

class RandomEventDialog : public engine::Component {
public:
    using ResultAction = std::function<void(JsonNode)>;

    ResultAction resultAction;
    engine::GameObject* insideBgr = nullptr;
    engine::GameObject* contents = nullptr;
    engine::Image* titleImage = nullptr;
    engine::Text* titleText = nullptr;
    float mTimeScale = 1.0f;
    JsonNode resultJson;
    JsonNode eventJson;
    std::string selectedCity;
    std::string selectedParty;
    int addToBudget = 0;

    static RandomEventDialog* show(const JsonNode& _eventJson, ResultAction _resultAction);
    void onItemClick(const JsonNode& _itemJson);
    bool isClosing() const { return closing_; }

private:
    void close();
    bool closing_ = false;
};

}  // namespace vorn
