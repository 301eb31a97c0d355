#pragma once
// How a party's logo is drawn on a disc in lists and titles: a real party shows its own
// picture in white without the disc; a custom party shows its chosen picture, tinted with its
// logo colour, on a disc of its background colour.
#include <memory>

#include "base/json_node.h"
#include "engine/core/color.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace vorn {

struct PartyLook {
    bool custom = false;
    engine::Color disc = engine::Color::white();
    std::shared_ptr<engine::Sprite> logo;
    engine::Color logoTint = engine::Color::white();
};

class PartyLogo {
public:
    // From a game document ("partyShortName", "party_slots"), which need not be the running one.
    static PartyLook of(const JsonNode& game);
    // The running game's look.
    static PartyLook current();
    // Either image may be missing.
    static void show(engine::Image* disc, engine::Image* inside, const PartyLook& look);
};

}  // namespace vorn
