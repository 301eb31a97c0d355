/*
 * Forwards store operations to inner_ and reports the duration and outcome of each to metrics_.
 * Each method wraps its inner call in a lambda and gives it, with the operation's name, to timed,
 * which runs it once on the calling thread. Results and exceptions reach the caller as the inner
 * store produced them, with no retry and no fallback value.
 */
#include "server/timed_store.h"

#include <chrono>

namespace vorn::server {

// The return type is that of the call itself, so one template serves bool, optional, map and void
// operations. The lambdas capture their arguments by reference, which holds because the call has
// finished before timed returns.
template <typename Call>
auto TimedStore::timed(const char* operation, Call&& call) -> decltype(call()) {
    // Read before the call, so the time includes any waiting inside the inner store, such as for a
    // mutex. The steady clock never goes back, so a change of the system time cannot give a
    // negative duration.
    auto started = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    try {
        // A void result cannot be kept in a variable, so setTestMode, addScore and
        // setCloudVariables need a branch of their own.
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            metrics_.recordStore(operation, seconds(), false);
        } else {
            // Kept in a variable so that the time can be recorded between the end of the call and
            // the return. Only an exception counts as a failure: savePermanent answering false for
            // an unknown user is recorded with false here.
            auto result = call();
            metrics_.recordStore(operation, seconds(), false);
            return result;
        }
    } catch (...) {
        metrics_.recordStore(operation, seconds(), true);
        // Rethrows the same exception object, so a StorageUnavailable keeps its type for the code
        // that turns it into a 503.
        throw;
    }
}

UserRecord TimedStore::login(const LoginFacts& facts, std::int64_t now) {
    return timed("login", [&] { return inner_.login(facts, now); });
}

bool TimedStore::userExists(std::int64_t userId) {
    return timed("userExists", [&] { return inner_.userExists(userId); });
}

UserAccess TimedStore::userAccess(std::int64_t userId,
                                  const std::optional<std::string>& secretHash) {
    return timed("userAccess", [&] { return inner_.userAccess(userId, secretHash); });
}

bool TimedStore::savePermanent(std::int64_t userId, const std::string& permanentJson,
                               int appVersion, std::int64_t now) {
    return timed("savePermanent",
                 [&] { return inner_.savePermanent(userId, permanentJson, appVersion, now); });
}

void TimedStore::setTestMode(std::int64_t userId, bool on) {
    timed("setTestMode", [&] { inner_.setTestMode(userId, on); });
}

void TimedStore::addScore(const ScoreSubmission& score) {
    timed("addScore", [&] { inner_.addScore(score); });
}

std::vector<RankedScore> TimedStore::topScores(LeaderboardType type, std::int64_t now,
                                               int limit) {
    return timed("topScores", [&] { return inner_.topScores(type, now, limit); });
}

std::optional<RankedScore> TimedStore::rankOf(std::int64_t userId, LeaderboardType type,
                                              std::int64_t now) {
    return timed("rankOf", [&] { return inner_.rankOf(userId, type, now); });
}

std::int64_t TimedStore::addInvitation(std::int64_t userId, const std::string& gameData,
                                       std::int64_t now) {
    return timed("addInvitation", [&] { return inner_.addInvitation(userId, gameData, now); });
}

std::optional<std::string> TimedStore::invitationGame(std::int64_t invitationId) {
    return timed("invitationGame", [&] { return inner_.invitationGame(invitationId); });
}

std::map<std::string, std::string> TimedStore::cloudVariables(const std::string& playerId) {
    return timed("cloudVariables", [&] { return inner_.cloudVariables(playerId); });
}

void TimedStore::setCloudVariables(const std::string& playerId,
                                   const std::map<std::string, std::string>& values,
                                   std::int64_t now) {
    timed("setCloudVariables", [&] { inner_.setCloudVariables(playerId, values, now); });
}

std::int64_t TimedStore::submitGamesScore(const std::string& leaderboard,
                                          const std::string& playerId,
                                          const std::string& displayName, std::int64_t score,
                                          std::int64_t now) {
    return timed("submitGamesScore", [&] {
        return inner_.submitGamesScore(leaderboard, playerId, displayName, score, now);
    });
}

std::vector<GamesScore> TimedStore::topGamesScores(const std::string& leaderboard, int limit) {
    return timed("topGamesScores", [&] { return inner_.topGamesScores(leaderboard, limit); });
}

std::optional<GamesScore> TimedStore::gamesScoreOf(const std::string& leaderboard,
                                                   const std::string& playerId) {
    return timed("gamesScoreOf", [&] { return inner_.gamesScoreOf(leaderboard, playerId); });
}

bool TimedStore::ping() {
    return timed("ping", [&] { return inner_.ping(); });
}

}  // namespace vorn::server
