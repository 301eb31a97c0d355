#pragma once
// The custom party's name panel of the customisation screen: the name and short-name inputs,
// their display texts, the short name on the flag and the party's logo preview, which every
// appearance slot ("custom-parties") colours or fills through its tagged objects.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/text_component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "party/logo/tagged_objects.h"

namespace vorn {

class PartyCreator : public engine::Component {
public:
    // The panel under `parent`, 860 wide and 560 high.
    static PartyCreator* create(engine::GameObject& parent);

    std::string partyName() const;
    void setPartyName(std::string_view name);
    std::string partyShortName() const;
    void setPartyShortName(std::string_view shortName);

    // Runs `exec` on every group of that tag.
    void setTag(std::string_view _tag, std::string_view _type, std::string_view _value);
    // Fills the inputs and texts from the game document and shows every appearance slot.
    void generateFromJson();
    void onPartyNameEndEdit();
    void onPartyShortNameEndEdit();

    engine::Handle<engine::InputField> inputPartyName;
    engine::Handle<engine::InputField> inputPartyShortName;
    engine::Handle<engine::Text> partyNameText;
    engine::Handle<engine::Text> partyShortNameText;
    engine::Handle<engine::Text> partyShortNameFlagText;
    std::vector<TaggedObjects> taggedObjects;

    // The inputs' limits sit above the name rules' (30 and 10 letters), so a name that is
    // too long is refused with its message rather than cut silently.
    static constexpr int kNameInputLimit = 40;
    static constexpr int kShortNameInputLimit = 16;

private:
    void showName(std::string_view name);
};

}  // namespace vorn
