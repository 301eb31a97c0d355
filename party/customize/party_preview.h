#pragma once
// The custom party as the player designs it: its emblem on the background disc, in the
// chosen colours, with the short name and the name under it. Each appearance slot
// ("custom-parties") colours or fills the group of objects tagged with it.
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "party/logo/tagged_objects.h"

namespace vorn {

class PartyPreview : public engine::Component {
public:
    std::vector<TaggedObjects> taggedObjects;
    engine::Handle<engine::Text> shortNameText;
    engine::Handle<engine::Text> nameText;

    static PartyPreview* build(engine::GameObject& parent);
    // The game's choice for the appearance slot; the slot's default (with a warning) for an
    // index its list does not have.
    static int storedIndex(const JsonNode& entry);
    // Every appearance slot and both names onto the preview under `object`.
    static void apply(engine::GameObject& object);

protected:
    void onCloned(const engine::CloneMap& map) override;
};

}  // namespace vorn
