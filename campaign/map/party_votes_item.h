#pragma once
// The map's party list: a party's survey share as a bar (view 0), or a rival whose visits the
// map shows when it is tapped (view 3).
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vorn {

// What both items share: the logo, the fade group that shows the selection, the party.
class PartyItemBase : public engine::Component {
public:
    engine::Handle<engine::Image> logo;
    engine::Handle<engine::CanvasGroup> fadeGroup;
    std::string partyName;
    bool clickable = false;

    bool selected() const;
    // Selected: full alpha and a green outline; otherwise half alpha, no outline.
    void setSelected(bool value);

protected:
    void showLogo(const std::string& party);
    void onCloned(const engine::CloneMap& map) override;
};

class PartyVotesItem : public PartyItemBase {
public:
    // Bar width in canvas units per percent: the 176-wide track is full at 60 %, a share no
    // party comes near.
    static constexpr float kBarScale = 176.0f / 60.0f;

    engine::Handle<engine::RectTransform> bar;
    engine::Handle<engine::Text> percentText;

    static PartyVotesItem* create(engine::GameObject& parent);
    void init(const std::string& party, float votes, bool clickable);
    float percent() const { return percent_; }
    // The bar's width and the text "%" with two decimals.
    void setPercent(float value);

protected:
    void onCloned(const engine::CloneMap& map) override;

private:
    float percent_ = 0.0f;
};

class OtherPartyVotesItem : public PartyItemBase {
public:
    engine::Handle<engine::Text> visitText;

    static OtherPartyVotesItem* create(engine::GameObject& parent);
    void init(const std::string& party, bool clickable);
    void onClick();

protected:
    void onCloned(const engine::CloneMap& map) override;
};

}  // namespace vorn
