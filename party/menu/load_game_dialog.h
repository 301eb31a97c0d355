#pragma once
// The list of save slots. Each line shows the slot number, the leader, the party with its
// logo, the days left and the year of the election, the party's national share and when the
// game was last played. A slot whose text is not a game is shown as broken: it can be
// deleted here, and chosen where a slot is being picked for overwriting, but never loaded.
// The callback runs once, after the closing slide, with the chosen slot's game document
// (its "id" the slot number) or with null.
#include <functional>
#include <string_view>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "state/save_slots.h"

namespace vorn {

class LoadGameDialog;

class LoadGameDialogItem : public engine::Component {
public:
    LoadGameDialogItem* init(LoadGameDialog* _owner, const SaveSlots::Slot& _slot);
    void setState(bool _state);
    void onClick();
    void onDeleteClick();

    bool broken() const { return broken_; }
    int slotNo() const { return slotNo_; }

    engine::Handle<LoadGameDialog> owner;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::Image> partyIcon;
    engine::Handle<engine::Image> partyInsideIcon;
    engine::Handle<engine::Text> leaderText;
    engine::Handle<engine::Text> partyText;
    engine::Handle<engine::Text> infoText;
    engine::Handle<engine::Text> slotText;
    engine::Handle<engine::Text> playedText;
    engine::Handle<engine::GameObject> deleteButton;
    JsonNode json;

private:
    bool broken_ = false;
    int slotNo_ = 0;
};

class LoadGameDialog : public engine::Component {
public:
    using ResultAction = std::function<void(JsonNode _selectionJson)>;

    static LoadGameDialog* show(ResultAction _resultAction);
    // Replaces the title with a finished text.
    LoadGameDialog* setTitle(std::string_view _text);
    // For picking a slot to overwrite: a broken line may be chosen too (its document is
    // {"id": slot, "broken": true}).
    LoadGameDialog* allowBrokenSelection();
    void deselectAll(LoadGameDialogItem* _exeptItem);
    void onSelectClick();
    void onCancelClick();
    // Asks, then deletes the line's slot; the list is filled again.
    void deleteSlot(LoadGameDialogItem* item);

    bool brokenSelectable() const { return brokenSelectable_; }
    bool isClosing() const { return closing_; }

    ResultAction resultAction;
    engine::Handle<engine::GameObject> insideBgr;
    engine::Handle<engine::GameObject> itemContents;
    engine::Handle<engine::GameObject> okButton;
    engine::Handle<engine::Text> titleText;
    JsonNode selectionJson;
    std::vector<SaveSlots::Slot> gamesJson;

    static constexpr float kHiddenX = -2300.0f;
    static constexpr float kShownX = -300.0f;

private:
    // Lines for every slot that holds something; false when there is none.
    bool fill();
    void showOk(bool shown);
    void close();
    bool closing_ = false;
    bool brokenSelectable_ = false;
};

}  // namespace vorn
