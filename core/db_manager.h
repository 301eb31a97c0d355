#pragma once
// The only way the game talks to its backend. Every request is a form post of one field,
// "data", holding the envelope of a JSON document; every reply is such an envelope. The
// callback of a request runs exactly once, on the main thread: with the reply document, or
// with the empty reference (null) when there was no network, the request failed or the body
// could not be read. Without network reachability it runs before the request call returns.
// No retries: each caller decides what a missing reply means.
#include <functional>
#include <string>
#include <string_view>

#include "base/json_node.h"

namespace vorn {

class DBManager {
public:
    using ResultAction = std::function<void(JsonNode reply)>;

    // --- deployment ---
    // The base address every file name is appended to; a missing final "/" is added.
    static void setBaseUrl(std::string_view baseUrl);
    static const std::string& baseUrl();
    // The device's unique identifier; a random one for this run until the app sets it.
    static void setDeviceId(std::string_view deviceId);
    static const std::string& deviceId();

    // --- identity, kept in the secure store ---
    static int userIdDB();  // -1 until a login assigned one
    static void setUserIdDB(int userId);
    static std::string gamecenterUserId();  // "none" when not signed in yet
    static void setGamecenterUserId(std::string_view id);
    static std::string gamecenterUserName();
    static void setGamecenterUserName(std::string_view name);
    // The proof that this install is `userIdDB`, handed out by a login reply and sent with
    // every request that acts as the user; empty until a login gave one.
    static std::string userSecret();
    static void setUserSecret(std::string_view secret);
    static int platformId();
    // The application version text as the backend compares it (1.4.2 is 10402).
    static int appVersion();

    // --- requests ---
    // Keeps a "userSecret" of the reply before the callback runs.
    static void login(ResultAction _action);
    // Every request but the login names the user: before a login has given one they answer
    // null at once and send nothing.
    // Writes the profile and the active game locally and to the cloud first, always; then
    // posts the profile when the network is reachable and a login has given a user.
    static void saveData(ResultAction _action = {});
    // `scoreTotal` is the period's total score. A desktop run that no person plays sends it
    // negated, so the bots' scores rank below every player's.
    static void sendScore(float scoreTotal, ResultAction _action);
    static void setBotScores(bool bots);
    static void leaderboard(int _type, ResultAction _action);
    // Both write the active game locally first, always.
    static void inviteUser(ResultAction _action);
    static void loadInvitedGame(int _invitationId, ResultAction _action);
    static void checkServer(ResultAction _action);

    // False (and nothing is sent) when the platform reports no reachability at all.
    static bool checkInternet();

    // The reply document of a body: the envelope opened and parsed as JSON; when that text
    // does not parse, parsed again after undoing backslash escapes. Null when neither works.
    static JsonNode readReply(std::string_view body);
    // Backslash escapes undone as regular-expression text reads them: "\n", "\t", "\r", "\f",
    // "\v", "\a", "\b", "\e", "\uXXXX" and "\xXX" stand for their characters, a backslash
    // before any other character for that character.
    static std::string unescape(std::string_view text);

private:
    static void sendDataToServer(const std::string& _phpFile, const std::string& requestJson, ResultAction _action);
};

}  // namespace vorn
