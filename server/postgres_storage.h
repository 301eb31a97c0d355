#pragma once
// The storage in a PostgreSQL database, shared by any number of server instances. Workers
// borrow connections from a pool of at most `poolSize` (the worker count, so a worker never
// waits for another); a connection the server closed (a restart) is dropped and a new one made
// on the next request, and while the database cannot be reached operations throw
// StorageUnavailable with nothing committed (at once for half a second after a failed attempt).
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/postgres_connection.h"
#include "server/storage.h"

namespace vorn::server {

class PostgresStorage final : public Storage {
public:
    // Connects once and brings the schema to the current version. Throws StorageUnavailable
    // when the database cannot be reached, std::runtime_error when it is from a newer server.
    PostgresStorage(std::string conninfo, int poolSize);
    ~PostgresStorage() override;

    static int schemaVersion();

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
    StorePoolUse poolUse() override;

private:
    class Lease;
    std::unique_ptr<PgConnection> acquire();
    void release(std::unique_ptr<PgConnection> connection);

    std::string conninfo_;
    std::size_t poolSize_;
    std::mutex poolMutex_;
    std::condition_variable poolChanged_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    std::size_t open_ = 0;  // idle and lent
    std::chrono::steady_clock::time_point reconnectAfter_;  // no attempt before this
};

}  // namespace vorn::server
