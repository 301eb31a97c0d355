/*
 * Checks the fields of a request, then reads or writes the Storage and builds the JSON reply.
 * Refusals are thrown as ApiError before anything is written. Variable and leaderboard names must
 * be in the fixed lists below. The object holds only a reference to the Storage, which must
 * therefore outlive it.
 */
#include "server/cloud_api.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "server/api_error.h"
#include "server/stored_limits.h"

namespace vorn::server {

namespace {

constexpr std::size_t kMaxEchoedName = 64;

std::string playerIdOf(const Document& request) {
    std::string id = requireText(request, "playerId", kMaxIdBytes);
    // The text "none" counts as no player, like an empty id; otherwise all such clients would
    // share one player's record.
    if (id.empty() || id == "none")
        throw ApiError(400, "member \"playerId\" must name a signed-in player");
    return id;
}

// A games score as the client's service holds it: a whole number JSON carries exactly.
constexpr IntRange kGamesScore{0, std::int64_t{1} << 53};

std::string leaderboardOf(const Document& request) {
    std::string id = requireText(request, "leaderboard", kMaxIdBytes);
    const auto& ids = CloudApi::leaderboardIds();
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        throw ApiError(400, "unknown leaderboard \"" + id + "\"");
    return id;
}

Document lineJson(const GamesScore& line) {
    return Document{{"rank", line.rank}, {"displayName", line.displayName}, {"score", line.score}};
}

bool isVariableName(std::string_view name) {
    const auto& names = CloudApi::variableNames();
    // The list holds C strings, but comparing them with a string_view compares the characters, not
    // the pointers.
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::array<const char*, 6>& CloudApi::variableNames() {
    // These spellings are the keys used both in storage and in replies, so changing one would cut
    // players off from the value stored under it.
    static const std::array<const char*, 6> names = {
        "cloud_save_slot_0", "cloud_save_slot_1", "cloud_save_slot_2",
        "cloud_save_slot_3", "cloud_save_slot_4", "cloud_pemanent"};
    return names;
}

const std::array<const char*, 1>& CloudApi::leaderboardIds() {
    static const std::array<const char*, 1> ids = {"period_score"};
    return ids;
}

CloudApi::CloudApi(Storage& storage, Clock clock) : storage_(storage), clock_(std::move(clock)) {
    // Without a clock from the caller, times are whole seconds since the system clock's epoch.
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
}

Document CloudApi::load(const Document& request) {
    std::string playerId = playerIdOf(request);
    auto stored = storage_.cloudVariables(playerId);
    Document variables = Document::object();
    // Walking the fixed list instead of the stored map gives a reply with every known name, and
    // leaves out anything else stored for the player.
    for (const char* name : variableNames()) {
        auto it = stored.find(name);
        variables[name] = it == stored.end() ? std::string() : it->second;
    }
    return Document{{"playerId", playerId}, {"variables", std::move(variables)}};
}

Document CloudApi::save(const Document& request) {
    std::string playerId = playerIdOf(request);
    const Document& variables = requireObject(request, "variables");
    // Values are gathered here first, so a bad name in the last entry still refuses the request
    // before the storage is touched.
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : variables.items()) {
        // The reason goes back to the client: a name of megabytes is not echoed whole.
        if (!isVariableName(name))
            throw ApiError(400, "unknown cloud variable \"" + name.substr(0, kMaxEchoedName) + "\"");
        values[name] = requireText(variables, name.c_str(), kMaxCloudValueBytes);
    }
    storage_.setCloudVariables(playerId, values, clock_());
    return Document{{"saved", values.size()}};
}

Document CloudApi::submitScore(const Document& request) {
    std::string playerId = playerIdOf(request);
    std::string leaderboard = leaderboardOf(request);
    std::string displayName = requireText(request, "displayName", kMaxUsernameBytes);
    std::int64_t score = requireInteger(request, "score", kGamesScore);
    // The storage reports which score stands, so the reply can carry an earlier, higher score than
    // the one just sent.
    std::int64_t best = storage_.submitGamesScore(leaderboard, playerId, displayName, score, clock_());
    return Document{{"leaderboard", leaderboard}, {"best", best}};
}

Document CloudApi::scores(const Document& request) {
    std::string leaderboard = leaderboardOf(request);
    Document lines = Document::array();
    for (const GamesScore& line : storage_.topGamesScores(leaderboard, kLeaderboardSize))
        lines.push_back(lineJson(line));
    Document reply{{"leaderboard", leaderboard}, {"scores", std::move(lines)}};
    // The own line is looked up apart from the listing, so it does not depend on the player being
    // among the listed lines. A playerId that is present but empty is refused, not ignored.
    if (request.contains("playerId")) {
        if (auto mine = storage_.gamesScoreOf(leaderboard, playerIdOf(request))) reply["me"] = lineJson(*mine);
    }
    return reply;
}

}  // namespace vorn::server
