/*
 * Wraps one Storage in another with the same interface, so code that holds a Storage can be given
 * either. Calls pass through timed, which measures them, except poolUse, which goes straight to
 * the inner store. The object keeps no state but two references and adds no locking, so calls from
 * several threads are as independent as the inner store and the metrics allow.
 */
#pragma once
// A Storage that hands every call to another one and records how long it took (and whether it
// threw) in the metrics, so both stores are measured the same way.
#include "server/metrics.h"
#include "server/storage.h"

namespace vorn::server {

class TimedStore final : public Storage {
public:
    // Neither object is owned or copied: both must outlive this one, and whoever creates the inner
    // store also destroys it.
    TimedStore(Storage& inner, Metrics& metrics) : inner_(inner), metrics_(metrics) {}

    UserRecord login(const LoginFacts& facts, std::int64_t now) override;
    bool userExists(std::int64_t userId) override;
    UserAccess userAccess(std::int64_t userId,
                          const std::optional<std::string>& secretHash) override;
    bool savePermanent(std::int64_t userId, const std::string& permanentJson, int appVersion,
                       std::int64_t now) override;
    void setTestMode(std::int64_t userId, bool on) override;
    void addScore(const ScoreSubmission& score) override;
    std::vector<RankedScore> topScores(LeaderboardType type, std::int64_t now, int limit) override;
    std::optional<RankedScore> rankOf(std::int64_t userId, LeaderboardType type,
                                      std::int64_t now) override;
    std::int64_t addInvitation(std::int64_t userId, const std::string& gameData,
                               std::int64_t now) override;
    std::optional<std::string> invitationGame(std::int64_t invitationId) override;
    std::map<std::string, std::string> cloudVariables(const std::string& playerId) override;
    void setCloudVariables(const std::string& playerId,
                           const std::map<std::string, std::string>& values,
                           std::int64_t now) override;
    std::int64_t submitGamesScore(const std::string& leaderboard, const std::string& playerId,
                                  const std::string& displayName, std::int64_t score,
                                  std::int64_t now) override;
    std::vector<GamesScore> topGamesScores(const std::string& leaderboard, int limit) override;
    std::optional<GamesScore> gamesScoreOf(const std::string& leaderboard,
                                           const std::string& playerId) override;
    bool ping() override;
    // Left out of the timing: it reports on the connections for the operator's metrics and leaves
    // no store record of its own.
    StorePoolUse poolUse() override { return inner_.poolUse(); }

private:
    // Defined in timed_store.cpp, where its callers are; a use from another source file would find
    // no definition to instantiate.
    template <typename Call>
    auto timed(const char* operation, Call&& call) -> decltype(call());

    Storage& inner_;
    Metrics& metrics_;
};

}  // namespace vorn::server
