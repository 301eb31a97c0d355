#pragma once
// What the choosers of the selected city share (its events on the map, its buildings and their
// actions on the town square): the city's name over a list of lines, Cancel and OK. A line
// shows a title, an info and, when its entry has a price, the amount with a gold or a budget
// coin. Tapping a line highlights it alone, remembers its entry and shows OK; the callback gets
// the chosen entry, or null when cancelled, once, after the closing animation.
#include <functional>
#include <string>
#include <string_view>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class CityChoiceDialog;

class CityChoiceItem : public engine::Component {
public:
    engine::Handle<CityChoiceDialog> owner;
    engine::Handle<engine::Image> highlight;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> infoText;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::GameObject> goldIcon;
    engine::Handle<engine::GameObject> budgetIcon;
    engine::Handle<engine::GameObject> priceArea;
    JsonNode json;

    void setHighlighted(bool on);
    void onClick();

protected:
    // Where a line's texts stand, in a line 1120 wide.
    struct Layout {
        float height;
        engine::Vector2 titleAt, titleSize;
        engine::Vector2 infoAt, infoSize;
    };
    struct Price {
        bool shown;
        int amount;
        bool gold;
    };

    // A line named `name` at the end of `parent`'s list, its component an `Item`.
    template <class Item>
    static Item* createLine(engine::GameObject& parent, std::string_view name, const Layout& layout) {
        engine::GameObject* root = lineBackground(parent, name, layout.height);
        auto* item = root->addComponent<Item>();
        item->build(layout);
        return item;
    }
    // Names the line and shows the entry's translated texts and price, not highlighted.
    void show(CityChoiceDialog* dialog, const JsonNode& entry, const std::string& objectName, const std::string& title,
              const std::string& info, Price price);

private:
    static engine::GameObject* lineBackground(engine::GameObject& parent, std::string_view name, float height);
    void build(const Layout& layout);
};

class CityChoiceDialog : public engine::Component {
public:
    using ResultAction = std::function<void(const JsonNode& choice)>;

    void onItemClick(CityChoiceItem& item);
    // Closes with the remembered entry.
    virtual void onOkClick();
    void onCancelClick();

    ResultAction resultAction;
    engine::Handle<engine::GameObject> frame;
    engine::Handle<engine::GameObject> contents;
    engine::Handle<engine::Text> cityText;
    engine::Handle<engine::GameObject> okButton;
    JsonNode selectionJson;

protected:
    // Where the panel's parts stand; the buttons are 340x104, 220 left and right of the middle.
    struct Layout {
        engine::Vector2 panelSize;
        float titleY;
        engine::Vector2 listAt, listSize;
        float buttonsY;
    };

    // Builds the panel on the template's root, with `dialog` as its component.
    static void buildFrame(engine::GameObject& root, CityChoiceDialog& dialog, const Layout& layout);
    // The dialog from the template "Dialogs/<className>" (registered with `build` on first use),
    // with the city's name and OK hidden; null when it cannot be made.
    template <class Dialog>
    static Dialog* open(const char* className, void (*build)(engine::GameObject&), ResultAction resultAction) {
        engine::GameObject* root = create(className, build);
        if (!root) return nullptr;
        auto* dialog = root->getComponent<Dialog>();
        dialog->prepare(std::move(resultAction));
        return dialog;
    }
    // Once the lines are in: fits the texts and scales the panel in.
    void opened();
    void close(const JsonNode& choice);
    bool closing() const { return closing_; }

private:
    static engine::GameObject* create(const char* className, void (*build)(engine::GameObject&));
    void prepare(ResultAction action);
    bool closing_ = false;
};

}  // namespace vorn
