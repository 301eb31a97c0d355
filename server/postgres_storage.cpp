/*
 * Carries out the store's operations on connections borrowed from a bounded pool. A Lease gets its
 * connection from acquire and hands it back to release in its destructor, so an operation that
 * throws returns it too. The constructor opens the first connection and migrates the schema before
 * any operation can run. poolMutex_ guards idle_, open_ and reconnectAfter_, and open_ counts idle
 * and lent connections together. Where several writes belong together, a PgTransaction is declared
 * after the Lease, so that its rollback runs before the connection goes back.
 */
#include "server/postgres_storage.h"

#include <chrono>

#include "server/postgres_leaderboard.h"
#include "server/postgres_schema.h"

namespace vorn::server {

namespace {

// Any constant of our own: logins that create users or move devices take turns on it, as they
// do on the SQLite store's write lock, so two installs on one new phone find one user.
constexpr std::int64_t kLoginLock = 0x6c6f67696e;  // "login"

// Workers never wait for one another (the pool is as large as the worker pool); this bounds a
// caller outside the workers.
constexpr auto kPoolWait = std::chrono::seconds(5);

// After a failed connection attempt, requests fail at once for this long instead of each
// waiting out its own attempt (an unreachable host takes connect_timeout), so the workers stay
// free for everything that needs no database.
constexpr auto kReconnectPause = std::chrono::milliseconds(500);

// The SQL texts in this file test for the same two values with IN ('', 'none'); change them
// together.
bool isRealGameUserId(const std::string& id) { return !id.empty() && id != "none"; }

}  // namespace

// Borrows a pooled connection for one operation; a connection that was lost is not given back.
class PostgresStorage::Lease {
public:
    // When acquire throws, the Lease was never built, so its destructor does not release a
    // connection it never got.
    explicit Lease(PostgresStorage& storage) : storage_(storage), connection_(storage.acquire()) {}
    // release decides by usable whether the connection is kept or dropped.
    ~Lease() { storage_.release(std::move(connection_)); }
    PgConnection& operator*() { return *connection_; }
    PgConnection* operator->() { return connection_.get(); }

private:
    PostgresStorage& storage_;
    std::unique_ptr<PgConnection> connection_;
};

// A pool size of zero or less becomes 1. An unreachable server or a failed migration throws from
// here, so a finished object has its schema in place.
PostgresStorage::PostgresStorage(std::string conninfo, int poolSize)
    : conninfo_(std::move(conninfo)), poolSize_(poolSize > 0 ? std::size_t(poolSize) : 1) {
    auto connection = std::make_unique<PgConnection>(conninfo_);
    migratePostgresSchema(*connection);
    // This connection was not made by acquire, so it is counted by hand. release then makes it
    // idle, or counts it down again if it is already lost.
    open_ = 1;
    release(std::move(connection));
}

PostgresStorage::~PostgresStorage() = default;

int PostgresStorage::schemaVersion() { return postgresSchemaVersion(); }

// Tries an idle connection first, then opens a new one while the pool has room, and otherwise
// waits for a change. The caller owns the result and must pass it to release, or its place in
// open_ stays taken.
std::unique_ptr<PgConnection> PostgresStorage::acquire() {
    std::unique_lock lock(poolMutex_);
    // Fixed once before the loop, so being woken without getting a connection does not extend the
    // wait.
    auto deadline = std::chrono::steady_clock::now() + kPoolWait;
    for (;;) {
        while (!idle_.empty()) {
            // Takes the connection returned last. One that fails the check is destroyed at the end
            // of this pass, and its place becomes free for a new one.
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            if (connection->usable()) return connection;
            --open_;  // closed by the server while idle: a restart, or an administrator
        }
        if (open_ < poolSize_) {
            // Reached only when no idle connection is left, so the pause holds back new attempts
            // and not the use of working connections.
            if (std::chrono::steady_clock::now() < reconnectAfter_)
                throw StorageUnavailable("PostgreSQL unreachable a moment ago; trying again shortly");
            // The place is taken before the lock is dropped. With a pool of 4 and open_ at 3, this
            // thread makes it 4, and others wait instead of opening a fifth. Connecting can take
            // seconds, and without the lock other threads can borrow and return connections
            // meanwhile.
            ++open_;
            lock.unlock();
            try {
                return std::make_unique<PgConnection>(conninfo_);
            } catch (...) {
                // The lock is needed again to give the place back and start the pause. One waiter
                // is woken to look at the new state instead of sleeping on to its deadline.
                lock.lock();
                --open_;
                reconnectAfter_ = std::chrono::steady_clock::now() + kReconnectPause;
                poolChanged_.notify_one();
                throw;
            }
        }
        // Waiting releases the mutex. Waking promises nothing, since another thread may have taken
        // the connection first, so the loop checks everything again.
        if (poolChanged_.wait_until(lock, deadline) == std::cv_status::timeout)
            throw StorageUnavailable("every PostgreSQL connection is busy");
    }
}

void PostgresStorage::release(std::unique_ptr<PgConnection> connection) {
    std::lock_guard lock(poolMutex_);
    // A null pointer is treated like a lost connection: it only gives its place back.
    if (connection && connection->usable()) {
        idle_.push_back(std::move(connection));
    } else {
        --open_;
        // One lost connection means the server went away: the idle ones are as good as lost.
        std::size_t before = idle_.size();
        // Only connections that fail the check are removed. With five idle and three of them
        // closed, open_ falls by three, besides the one subtracted above.
        std::erase_if(idle_, [](const auto& idle) { return !idle->usable(); });
        open_ -= before - idle_.size();
    }
    // Either an idle connection or a free place is there now, and both let a waiter go on.
    poolChanged_.notify_one();
}

namespace {

// The usual login, a known user on its own device with nothing to attach, as one statement:
// the same choice as existingUser, and no row when anything but the facts would change (a
// secret to issue included).
const char* kQuickLogin = R"sql(
    UPDATE users SET platform = $4, app_version = $5, play_time = $6, last_login_at = $7,
        username = CASE WHEN $8::text IN ('', 'none') THEN username ELSE $8::text END
    WHERE id = COALESCE(
            (SELECT id FROM users WHERE game_user_id = $1::text AND $1::text NOT IN ('', 'none')),
            (SELECT id FROM users WHERE id = $2),
            (SELECT users.id FROM devices JOIN users ON users.id = devices.user_id
             WHERE devices.device_id = $3::text AND users.game_user_id IS NULL))
      AND ($1::text IN ('', 'none') OR game_user_id IS NOT NULL)
      AND ($3::text = '' OR EXISTS (SELECT 1 FROM devices
                                    WHERE devices.device_id = $3::text
                                      AND devices.user_id = users.id))
      AND CASE WHEN $9::text IS NULL
               THEN NOT EXISTS (SELECT 1 FROM user_secrets WHERE user_id = users.id)
               ELSE EXISTS (SELECT 1 FROM user_secrets
                            WHERE user_id = users.id AND secret_hash = $9::text) END
    RETURNING id, test_mode, permanent)sql";

// The claimed user ($1) when the claim holds (storage.h): $2 the presented secret digest, NULL
// from a client that predates secrets; $3 the device.
const char* kClaimHolds = R"sql(
    SELECT id FROM users WHERE id = $1 AND (
        EXISTS (SELECT 1 FROM user_secrets WHERE user_id = $1 AND secret_hash = $2::text)
        OR (NOT EXISTS (SELECT 1 FROM user_secrets WHERE user_id = $1)
            AND ($2::text IS NULL
                 OR EXISTS (SELECT 1 FROM devices WHERE device_id = $3 AND user_id = $1)))))sql";

// A missing value must still take its position as NULL, or the parameters after it would shift to
// the wrong numbers.
void addOptional(PgParams& params, const std::optional<std::string>& value) {
    if (value) params.add(*value);
    else params.addNull();
}

// `permanent` must be the column right after test_mode: quickLogin has them at 1 and 2,
// recordLogin at 0 and 1. Without a row, the record keeps its defaults and the given id.
UserRecord readUser(const PgResult& row, std::int64_t id, int testModeColumn) {
    UserRecord record;
    record.id = id;
    if (row.rows() > 0) {
        record.testMode = row.integer(0, testModeColumn) != 0;
        if (!row.isNull(0, testModeColumn + 1)) record.permanent = row.text(0, testModeColumn + 1);
    }
    return record;
}

// An empty result is no failure; it sends login to the full path. As a single statement it needs
// no transaction of its own.
std::optional<UserRecord> quickLogin(PgConnection& db, const LoginFacts& facts, std::int64_t now) {
    // The order here is the numbering in kQuickLogin, from $1 for the games account to $9 for the
    // secret digest.
    PgParams params;
    params.add(facts.gameUserId)
        .add(facts.claimedUserId)
        .add(facts.deviceId)
        .add(facts.platform)
        .add(facts.appVersion)
        .add(facts.playTime)
        .add(now)
        .add(facts.username);
    addOptional(params, facts.presentedSecretHash);
    // The statement looks up a claimed id without judging the claim; its last condition does that.
    // A presented digest must belong to the user, and without one the user must have no secrets at
    // all. A device still recorded for another user also gives no row.
    PgResult row = db.run(kQuickLogin, params);
    if (row.rows() == 0) return std::nullopt;
    return readUser(row, row.integer(0, 0), 1);
}

// The user a login belongs to, when it has one already (the rule is in storage.h).
std::optional<std::int64_t> existingUser(PgConnection& db, const LoginFacts& facts) {
    // The order decides who wins: the games account, then a claim that holds, then the device. A
    // login whose games account is known gets that user even if it claims another id.
    if (isRealGameUserId(facts.gameUserId)) {
        PgResult row = db.run("SELECT id FROM users WHERE game_user_id = $1",
                              PgParams().add(facts.gameUserId));
        if (row.rows() > 0) return row.integer(0, 0);
    }
    // Zero or a negative id means the client claims no user. A claim that does not hold is no
    // error; the device is tried next.
    if (facts.claimedUserId > 0) {
        PgParams params;
        // kClaimHolds expects the claimed id, the digest and the device in this order.
        params.add(facts.claimedUserId);
        addOptional(params, facts.presentedSecretHash);
        params.add(facts.deviceId);
        PgResult row = db.run(kClaimHolds, params);
        if (row.rows() > 0) return row.integer(0, 0);
    }
    // Without a device id there is nothing to look up, and the login gets a new user.
    if (!facts.deviceId.empty()) {
        // A device's user signed in to another games account is not handed to this install.
        PgResult row = db.run(
            "SELECT users.id FROM devices JOIN users ON users.id = devices.user_id "
            "WHERE devices.device_id = $1 AND users.game_user_id IS NULL",
            PgParams().add(facts.deviceId));
        if (row.rows() > 0) return row.integer(0, 0);
    }
    return std::nullopt;
}

// Any secret of this user matches, whichever device it was issued for.
bool holdsSecret(PgConnection& db, std::int64_t userId, const std::string& secretHash) {
    return db.run("SELECT 1 FROM user_secrets WHERE user_id = $1 AND secret_hash = $2",
                  PgParams().add(userId).add(secretHash))
               .rows() > 0;
}

// Records the facts of a login and reads the user back.
UserRecord recordLogin(PgConnection& db, std::int64_t userId, const LoginFacts& facts,
                       std::int64_t now) {
    // An empty or "none" username leaves the stored one alone. The games account is filled in only
    // while it is NULL, so a login cannot move a user from one account to another. An id that is
    // not real is passed as an empty string, which the CASE ignores.
    PgResult row = db.run(R"sql(
        UPDATE users SET platform = $2, app_version = $3, play_time = $4, last_login_at = $5,
            username = CASE WHEN $6::text IN ('', 'none') THEN username ELSE $6::text END,
            game_user_id = CASE WHEN game_user_id IS NULL AND $7::text <> '' THEN $7::text
                                ELSE game_user_id END
        WHERE id = $1
        RETURNING test_mode, permanent)sql",
                          PgParams()
                              .add(userId)
                              .add(facts.platform)
                              .add(facts.appVersion)
                              .add(facts.playTime)
                              .add(now)
                              .add(facts.username)
                              .add(isRealGameUserId(facts.gameUserId) ? facts.gameUserId
                                                                      : std::string()));
    return readUser(row, userId, 0);
}

// Expects rank, display name and score as columns 0 to 2, as both callers select them.
GamesScore readGamesScore(const PgResult& rows, int row) {
    GamesScore entry;
    entry.rank = rows.integer(row, 0);
    entry.displayName = rows.text(row, 1);
    entry.score = rows.integer(row, 2);
    return entry;
}

// Ends after the WITH clause, so a caller appends its own SELECT and numbers its parameters from
// $2. Ranks are given over the whole leaderboard before any filter, so one player's rank matches
// the top list. Of equal scores the one reached first leads, then the lower player_id: 90 reached
// at 10, 90 reached at 5 and 80 rank as 2, 1 and 3.
const char* kRankedGamesScores = R"sql(
    WITH ranked AS (
        SELECT ROW_NUMBER() OVER (ORDER BY score DESC, reached_at ASC, player_id ASC) AS rank,
               player_id, display_name, score
        FROM games_scores WHERE leaderboard = $1
    )
)sql";

}  // namespace

UserRecord PostgresStorage::login(const LoginFacts& facts, std::int64_t now) {
    Lease db(*this);
    // Runs without the login lock, since it neither creates a user nor moves a device.
    if (auto quick = quickLogin(*db, facts, now)) return *quick;

    PgTransaction transaction(*db);
    // Must come before existingUser. Of two first logins from one new phone, the second waits here
    // until the first has committed, and then finds its user and device. The lock ends with the
    // transaction, on commit and rollback alike.
    db->run("SELECT pg_advisory_xact_lock($1)", PgParams().add(kLoginLock));
    std::optional<std::int64_t> chosen = existingUser(*db, facts);
    if (!chosen) {
        // Only the times are set here; recordLogin fills in the rest, as it does for a user who
        // already existed.
        PgResult created = db->run(
            "INSERT INTO users (created_at, last_login_at) VALUES ($1, $1) RETURNING id",
            PgParams().add(now));
        chosen = created.integer(0, 0);
    }
    UserRecord record = recordLogin(*db, *chosen, facts, now);
    if (!facts.deviceId.empty()) {
        // A device belongs to the user who logged in on it last.
        db->run("INSERT INTO devices (device_id, user_id, since) VALUES ($1, $2, $3) "
                "ON CONFLICT (device_id) DO UPDATE SET user_id = excluded.user_id, "
                "since = excluded.since WHERE devices.user_id <> excluded.user_id",
                PgParams().add(facts.deviceId).add(*chosen).add(now));
    }
    // A client that presents no digest is issued nothing. One whose digest is not held by the
    // chosen user gets the new one, for example after its login led to a different user. There is
    // one secret per user and device, so a new one replaces the old.
    if (facts.presentedSecretHash && !holdsSecret(*db, *chosen, *facts.presentedSecretHash)) {
        db->run("INSERT INTO user_secrets (user_id, device_id, secret_hash, issued_at) "
                "VALUES ($1, $2, $3, $4) ON CONFLICT (user_id, device_id) DO UPDATE SET "
                "secret_hash = excluded.secret_hash, issued_at = excluded.issued_at",
                PgParams().add(*chosen).add(facts.deviceId).add(facts.newSecretHash).add(now));
        // Tells the caller that newSecretHash was stored; while it is false, the new secret must
        // not be used.
        record.secretIssued = true;
    }
    // Anything thrown before this point undoes the whole login, a newly created user included.
    transaction.commit();
    return record;
}

UserAccess PostgresStorage::userAccess(std::int64_t userId,
                                       const std::optional<std::string>& secretHash) {
    Lease db(*this);
    PgParams params;
    params.add(userId);
    addOptional(params, secretHash);
    // Both answers come from one statement, and the missing row of an unknown user stays distinct
    // from two false answers.
    PgResult row = db->run(
        "SELECT EXISTS (SELECT 1 FROM user_secrets WHERE user_id = $1), "
        "EXISTS (SELECT 1 FROM user_secrets WHERE user_id = $1 AND secret_hash = $2::text) "
        "FROM users WHERE id = $1",
        params);
    if (row.rows() == 0) return UserAccess::Unknown;
    // Results arrive as text, where PostgreSQL writes a true boolean as "t".
    bool holdsAny = row.text(0, 0) == "t";
    bool matches = row.text(0, 1) == "t";
    // A presented digest must match, so it is refused even for a user who holds no secret. Without
    // a digest, access is granted only while the user holds none.
    if (secretHash) return matches ? UserAccess::Granted : UserAccess::Refused;
    return holdsAny ? UserAccess::Refused : UserAccess::Granted;
}

bool PostgresStorage::userExists(std::int64_t userId) {
    Lease db(*this);
    return db->run("SELECT 1 FROM users WHERE id = $1", PgParams().add(userId)).rows() > 0;
}

bool PostgresStorage::savePermanent(std::int64_t userId, const std::string& permanentJson,
                                    int appVersion, std::int64_t now) {
    Lease db(*this);
    PgResult result = db->run(
        "UPDATE users SET permanent = $2, permanent_app_version = $3, permanent_saved_at = $4 "
        "WHERE id = $1",
        PgParams().add(userId).add(permanentJson).add(appVersion).add(now));
    // PostgreSQL counts matched rows, so saving the same text again still returns true; false
    // means there is no such user.
    return result.affected() > 0;
}

void PostgresStorage::setTestMode(std::int64_t userId, bool on) {
    Lease db(*this);
    // Stored as 1 or 0, which readUser turns back into a bool. An unknown user changes nothing and
    // raises no error.
    db->run("UPDATE users SET test_mode = $2 WHERE id = $1",
            PgParams().add(userId).add(on ? 1 : 0));
}

void PostgresStorage::addScore(const ScoreSubmission& score) {
    Lease db(*this);
    // The score, the best rows and the bucket counts are committed together or not at all.
    PgTransaction transaction(*db);
    // One user's scores are counted one at a time: the best rows are read, then written.
    db->run("SELECT 1 FROM users WHERE id = $1 FOR UPDATE", PgParams().add(score.userId));
    PgResult inserted = db->run(
        "INSERT INTO scores (user_id, username, votes_ratio, score, party_data, app_version, "
        "created_at) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
        PgParams()
            .add(score.userId)
            .add(score.username)
            .add(score.votesRatio)
            .add(score.score)
            .add(score.partyData)
            .add(score.appVersion)
            .add(score.at));
    // The new row's id links the best rows to this score and later settles ties. The windows
    // follow from the submission's own time.
    recordPostgresBest(*db, score.userId, inserted.integer(0, 0), score.score, score.at);
    transaction.commit();
}

std::vector<RankedScore> PostgresStorage::topScores(LeaderboardType type, std::int64_t now,
                                                    int limit) {
    Lease db(*this);
    // `now` selects the current period of the board, so the same call can give another list once
    // the period has changed.
    return postgresTopScores(*db, leaderboardWindow(type, now), limit);
}

std::optional<RankedScore> PostgresStorage::rankOf(std::int64_t userId, LeaderboardType type,
                                                   std::int64_t now) {
    Lease db(*this);
    return postgresRankOf(*db, leaderboardWindow(type, now), userId);
}

std::int64_t PostgresStorage::addInvitation(std::int64_t userId, const std::string& gameData,
                                            std::int64_t now) {
    Lease db(*this);
    PgResult row = db->run(
        "INSERT INTO invitations (user_id, game_data, created_at) VALUES ($1, $2, $3) "
        "RETURNING id",
        PgParams().add(userId).add(gameData).add(now));
    // This id is what invitationGame looks up later.
    return row.integer(0, 0);
}

std::optional<std::string> PostgresStorage::invitationGame(std::int64_t invitationId) {
    Lease db(*this);
    PgResult row = db->run("SELECT game_data FROM invitations WHERE id = $1",
                           PgParams().add(invitationId));
    // An unknown id gives nullopt, which differs from an invitation stored with empty data.
    if (row.rows() == 0) return std::nullopt;
    return row.text(0, 0);
}

std::map<std::string, std::string> PostgresStorage::cloudVariables(const std::string& playerId) {
    Lease db(*this);
    PgResult rows = db->run("SELECT name, value FROM cloud_variables WHERE player_id = $1",
                            PgParams().add(playerId));
    // A player with nothing stored gets an empty map, not an error.
    std::map<std::string, std::string> values;
    for (int row = 0; row < rows.rows(); ++row) values[rows.text(row, 0)] = rows.text(row, 1);
    return values;
}

void PostgresStorage::setCloudVariables(const std::string& playerId,
                                        const std::map<std::string, std::string>& values,
                                        std::int64_t now) {
    Lease db(*this);
    // Either all the given variables are stored or none. Variables not named in `values` keep what
    // they have.
    PgTransaction transaction(*db);
    // The map is walked in sorted order, so two calls for one player lock their shared rows in the
    // same order.
    for (const auto& [name, value] : values) {
        db->run("INSERT INTO cloud_variables (player_id, name, value, updated_at) "
                "VALUES ($1, $2, $3, $4) ON CONFLICT (player_id, name) "
                "DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
                PgParams().add(playerId).add(name).add(value).add(now));
    }
    transaction.commit();
}

// Returns the best score kept, which may not be the one submitted. With 50 stored, submitting 40
// returns 50 and leaves its time alone, while 60 returns 60 with the new time. The display name is
// updated in both cases.
std::int64_t PostgresStorage::submitGamesScore(const std::string& leaderboard,
                                               const std::string& playerId,
                                               const std::string& displayName,
                                               std::int64_t score, std::int64_t now) {
    Lease db(*this);
    // Every right-hand side reads the row as it was, so the time moves only with a new best.
    PgResult kept = db->run(
        "INSERT INTO games_scores (leaderboard, player_id, display_name, score, reached_at) "
        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (leaderboard, player_id) DO UPDATE SET "
        "display_name = excluded.display_name, "
        "reached_at = CASE WHEN excluded.score > games_scores.score THEN excluded.reached_at "
        "ELSE games_scores.reached_at END, "
        "score = GREATEST(games_scores.score, excluded.score) RETURNING score",
        PgParams().add(leaderboard).add(playerId).add(displayName).add(score).add(now));
    return kept.integer(0, 0);
}

std::vector<GamesScore> PostgresStorage::topGamesScores(const std::string& leaderboard,
                                                        int limit) {
    Lease db(*this);
    // Sorting by rank repeats the order of the ranking, so the limit cuts off the lowest places.
    PgResult rows = db->run(std::string(kRankedGamesScores) +
                                "SELECT rank, display_name, score FROM ranked ORDER BY rank LIMIT $2",
                            PgParams().add(leaderboard).add(limit));
    std::vector<GamesScore> entries;
    for (int row = 0; row < rows.rows(); ++row) entries.push_back(readGamesScore(rows, row));
    return entries;
}

std::optional<GamesScore> PostgresStorage::gamesScoreOf(const std::string& leaderboard,
                                                        const std::string& playerId) {
    Lease db(*this);
    PgResult rows = db->run(std::string(kRankedGamesScores) +
                                "SELECT rank, display_name, score FROM ranked WHERE player_id = $2",
                            PgParams().add(leaderboard).add(playerId));
    // The player has no score on this leaderboard.
    if (rows.rows() == 0) return std::nullopt;
    return readGamesScore(rows, 0);
}

StorePoolUse PostgresStorage::poolUse() {
    std::lock_guard lock(poolMutex_);
    // open_ includes the idle connections, so the difference is what is lent out or still
    // connecting: 8 open and 5 idle means 3 in use. Both are read under one lock, as the unsigned
    // subtraction needs a matching pair.
    return StorePoolUse{open_ - idle_.size(), idle_.size()};
}

bool PostgresStorage::ping() {
    try {
        // Inside the try, so that failing to get a connection also answers false. It borrows from
        // the same pool, so with every connection lent out it can wait up to kPoolWait.
        Lease db(*this);
        return db->run("SELECT 1").rows() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vorn::server
