#pragma once
// What the backend keeps: users and their permanent profiles, scores, invitations and the
// cloud-save stand-in's variables. SQLite implements it for one instance; a store shared by
// several instances (PostgreSQL) implements the same interface.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/leaderboard_window.h"

namespace vorn::server {

// The database cannot be reached (down, restarting, every connection busy for too long).
// Nothing of the failed operation was committed; a request that meets it answers 503.
class StorageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a login tells about the install.
struct LoginFacts {
    std::int64_t claimedUserId = -1;  // "userIdDB" as sent; -1 for a fresh install
    std::string deviceId;
    std::string gameUserId;           // games-service id; "none" or empty when signed out
    std::string username;
    int platform = 0;
    int appVersion = 0;
    std::int64_t playTime = 0;
    // Secrets travel as digests (hex SHA-256); the store never sees one in clear.
    // The digest of the secret the install holds; "" when it holds none; nullopt for a client
    // that predates secrets.
    std::optional<std::string> presentedSecretHash;
    // Kept for the chosen user and this device when the login does not present a secret of
    // that user (never for a client that predates secrets).
    std::string newSecretHash;
};

struct UserRecord {
    std::int64_t id = 0;
    bool testMode = false;
    std::optional<std::string> permanent;  // JSON text of the last saved profile
    bool secretIssued = false;             // newSecretHash was kept for this user
};

// The store's connections to its database, for the operator's metrics.
struct StorePoolUse {
    std::size_t inUse = 0;
    std::size_t idle = 0;
};

// Whether a request may act as a user.
enum class UserAccess {
    Unknown,  // the number was never handed out
    Granted,
    Refused,  // a wrong secret, or none from a user who holds one
};

struct ScoreSubmission {
    std::int64_t userId = 0;
    std::string username;
    double votesRatio = 0;
    double score = 0;
    std::string partyData;  // JSON text
    int appVersion = 0;
    std::int64_t at = 0;    // unix seconds
};

struct RankedScore {
    std::int64_t rank = 0;  // 1 is the best
    std::int64_t userId = 0;
    std::string username;
    double votesRatio = 0;
    double score = 0;
    std::string partyData;
};

// A line of a games-service leaderboard (the stand-in's): each player's best score there.
struct GamesScore {
    std::int64_t rank = 0;  // 1 is the best
    std::string displayName;
    std::int64_t score = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    // Picks the user for a login and records the facts, in one transaction:
    // the games-service id's user when that id is known; else the claimed number when it was
    // handed out and the claim holds; else the device's user unless that one belongs to
    // another games-service id; else a new number. A real games-service id is attached to a
    // user that has none.
    // The claim holds when the presented secret is one of the user's; or, for a user who was
    // never issued one, when the client predates secrets or this device is the user's (the
    // devices row names the user), so nobody but the player's own install upgrades a number.
    // A user keeps one secret per device: unless the presented secret is one of the chosen
    // user's, newSecretHash replaces that user's secret for this device (secretIssued).
    virtual UserRecord login(const LoginFacts& facts, std::int64_t now) = 0;

    virtual bool userExists(std::int64_t userId) = 0;
    // A secret digest must be one of the user's; without one (nullopt) only a user who was
    // never issued a secret is granted.
    virtual UserAccess userAccess(std::int64_t userId,
                                  const std::optional<std::string>& secretHash) = 0;
    // False, storing nothing, for a number never handed out.
    virtual bool savePermanent(std::int64_t userId, const std::string& permanentJson,
                               int appVersion, std::int64_t now) = 0;
    virtual void setTestMode(std::int64_t userId, bool on) = 0;

    // Keeps the score and, in the same transaction, the user's best of each window it falls in.
    virtual void addScore(const ScoreSubmission& score) = 0;
    // Each user's best score in the window `type` covers at `now`, best first (ties: the
    // earlier one).
    virtual std::vector<RankedScore> topScores(LeaderboardType type, std::int64_t now,
                                               int limit) = 0;
    virtual std::optional<RankedScore> rankOf(std::int64_t userId, LeaderboardType type,
                                              std::int64_t now) = 0;

    virtual std::int64_t addInvitation(std::int64_t userId, const std::string& gameData,
                                       std::int64_t now) = 0;
    virtual std::optional<std::string> invitationGame(std::int64_t invitationId) = 0;

    virtual std::map<std::string, std::string> cloudVariables(const std::string& playerId) = 0;
    virtual void setCloudVariables(const std::string& playerId,
                                   const std::map<std::string, std::string>& values,
                                   std::int64_t now) = 0;

    // Keeps `score` as the player's best on the leaderboard when it beats the one kept (or
    // none is); the display name follows the latest submission. Returns the best kept.
    virtual std::int64_t submitGamesScore(const std::string& leaderboard, const std::string& playerId,
                                          const std::string& displayName, std::int64_t score,
                                          std::int64_t now) = 0;
    // Best first (ties: the one reached earlier).
    virtual std::vector<GamesScore> topGamesScores(const std::string& leaderboard, int limit) = 0;
    virtual std::optional<GamesScore> gamesScoreOf(const std::string& leaderboard,
                                                   const std::string& playerId) = 0;

    // A cheap round trip for the health check.
    virtual bool ping() = 0;
    virtual StorePoolUse poolUse() = 0;
};

}  // namespace vorn::server
