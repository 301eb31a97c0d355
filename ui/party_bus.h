#pragma once
// The party's campaign bus as the garage dressed it, for every screen that shows it: the
// model library's bus in the party's colour and sign, with the part of each "bus"."slots"
// value fitted (its "var" names the part's object) and the paint or skin on its body. A
// category or part the content no longer has is skipped with a warning.
#include "base/json_node.h"
#include "engine/core/game_object.h"

namespace vorn {

class PartyBus {
public:
    // The bus in the party's colour and sign, with the model's own parts.
    static engine::GameObject* build(engine::GameObject* parent);
    // A bus with the parts the game has bought (the game document's "HQ"."garage"."bus"."slots").
    static engine::GameObject* spawn(engine::GameObject* parent);
    // Refits a bus built by `models::buildBus` with the parts of `slots`.
    static void dress(engine::GameObject& bus, const JsonNode& slots);
};

}  // namespace vorn
