#pragma once
// The storage in one SQLite file (WAL). Each worker thread borrows a connection of its own
// from a small pool, so reads run side by side; writes of this process take turns on a mutex
// (SQLite's busy handler sleeps in growing steps, which gave waits near a second under load),
// and the busy timeout covers other processes on the same file.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/sqlite_connection.h"
#include "server/storage.h"

namespace vorn::server {

class SqliteStorage final : public Storage {
public:
    // Opens or creates the file and brings its schema to the current version.
    // Throws std::runtime_error when the file cannot be opened or is from a newer server.
    explicit SqliteStorage(std::string path);
    ~SqliteStorage() override;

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
    std::unique_ptr<SqliteConnection> acquire();
    void release(std::unique_ptr<SqliteConnection> connection);

    std::string path_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    std::size_t opened_ = 0;  // under poolMutex_
    std::mutex writeMutex_;
};

}  // namespace vorn::server
