#pragma once
// Reading a friend's game from its invitation code, and taking it as the running game. The
// game is played for this process only and never written into a save slot.
#include <optional>
#include <string_view>

#include "base/json_node.h"

namespace vorn {

class InvitedGame {
public:
    // The invitation number of a code the player typed: digits only, above 0; none otherwise.
    static std::optional<int> parseCode(std::string_view code);

    enum class Status { Loaded, NotFound, Broken };
    struct Result {
        Status status = Status::NotFound;
        JsonNode game;
    };
    // A reply of the backend: null (no reply) is not found; a "data" envelope that does not
    // open into a game document is broken.
    static Result read(const JsonNode& reply);

    // Makes `game` the running game as an invited one.
    static void take(const JsonNode& game);
};

}  // namespace vorn
