/*
 * Turns an invitation code into a number, and the backend's reply to it into a running game. The
 * caller parses the typed code, hands the reply to read, and passes the game to take if the status
 * is Loaded.
 */
#include "party/menu/invited_game.h"

#include <charconv>
#include <limits>

#include "base/encryption.h"
#include "engine/core/log.h"
#include "party/logo/custom_texture_generator.h"
#include "state/current_game.h"

namespace vorn {

std::optional<int> InvitedGame::parseCode(std::string_view code) {
    while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
    while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
    if (code.empty()) return std::nullopt;
    for (char c : code) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    const auto parsed = std::from_chars(code.data(), code.data() + code.size(), value);
    // Zero such as "000" and numbers too large for an int end here as no code, while leading zeros
    // are harmless: "007" gives 7.
    if (parsed.ec != std::errc() || parsed.ptr != code.data() + code.size() || value <= 0) return std::nullopt;
    return value;
}

InvitedGame::Result InvitedGame::read(const JsonNode& reply) {
    Result result;
    if (!reply.isObject() || !reply["data"].isString()) return result;
    // Set before the decryption so that each early return below reports Broken; only a document
    // that passes all checks becomes Loaded.
    result.status = Status::Broken;
    const std::string text = Encryption::Decrypt(reply["data"].str());
    auto parsed = JsonNode::parse(text);
    if (!parsed || !parsed.document->isObject()) return result;
    const JsonNode game = *parsed.document;
    // What every screen reads first; a profile or a foreign document has none of them.
    if (!game.HasField("leaderName") || !game.HasField("partyName") || !game.HasField("partyShortName")) return result;
    result.status = Status::Loaded;
    result.game = game;
    return result;
}

void InvitedGame::take(const JsonNode& game) {
    // Pictures made for the former game must not pass for this one's.
    CustomTextureGenerator::isGenerated = false;
    CurrentGame::setGameIdDB(CurrentGame::kInvitedGame);
    CurrentGame::setJson(game);
    engine::Log::info("politics: " + game["politics"].dump());
}

}  // namespace vorn
