#pragma once
// The choice of a room for a free slot: one line per kind the slot may take, with its name,
// what it does, how many the building has of its maximum, its price and daily salary. OK
// (shown once a line is chosen) takes the price from the budget, first asking for the
// employee a kind hires; Cancel answers with no kind.
#include <functional>
#include <string>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class AddRoomDialog;

class RoomDialogItem : public engine::Component {
public:
    RoomDialogItem() = default;
    RoomDialogItem(const RoomDialogItem&) = default;

    engine::Handle<AddRoomDialog> owner;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::Image> thumbImage;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> infoText;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Text> salaryText;
    engine::Handle<engine::Text> countText;
    engine::Handle<engine::GameObject> goldIcon;
    engine::Handle<engine::GameObject> budgetIcon;
    engine::Handle<engine::GameObject> priceArea;
    engine::Handle<engine::GameObject> salaryArea;
    JsonNode json;

    static RoomDialogItem* create(engine::GameObject& parent);
    void init(AddRoomDialog* owner, const JsonNode& json);
    void setState(bool selected);
    void onClick();
};

class AddRoomDialog : public engine::Component {
public:
    // The chosen kind, empty when cancelled.
    using ResultAction = std::function<void(const std::string& kind)>;
    static constexpr const char* kTemplate = "Dialogs/AddRoomDialog";

    AddRoomDialog() = default;
    AddRoomDialog(const AddRoomDialog&) = delete;

    ResultAction resultAction;
    engine::Handle<engine::GameObject> insideBgr;
    engine::Handle<engine::GameObject> roomItemContents;
    engine::Handle<engine::GameObject> okButton;
    JsonNode json;
    engine::Handle<RoomDialogItem> selectedItem;

    static AddRoomDialog* show(int slotType, ResultAction resultAction);
    static void registerTemplate();

    void onItemClick(RoomDialogItem& item);
    void onOkClick();
    void onCancelClick();

private:
    void pay(const std::string& kind, int price, bool hired);
    void close(const std::string& kind, float seconds);
    bool busy_ = false;
    bool closing_ = false;
};

}  // namespace vorn
