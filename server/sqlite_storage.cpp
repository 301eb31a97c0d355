/*
 * Stores users, devices, secrets, scores, invitations and cloud variables in one SQLite file
 * through a pool of connections. An operation leases a connection, runs its cached statements and
 * returns it when the Lease goes out of scope. Operations that write take writeMutex_ before the
 * lease, so writers in this process queue there instead of on SQLite's busy timeout; readers skip
 * it and can run beside a writer thanks to WAL. Changes that touch several rows or tables sit in a
 * SqliteTransaction declared after the lease, so an exception rolls back before the connection
 * returns to the pool.
 */
#include "server/sqlite_storage.h"

#include "server/sqlite_leaderboard.h"
#include "server/sqlite_schema.h"

namespace vorn::server {

// Borrows a pooled connection for one operation and gives it back afterwards.
class SqliteStorage::Lease {
public:
    explicit Lease(SqliteStorage& storage) : storage_(storage), connection_(storage.acquire()) {}
    // Statements and transactions must be declared after the Lease. They are then destroyed first,
    // and the connection goes back with its statements reset and no transaction open.
    ~Lease() { storage_.release(std::move(connection_)); }
    SqliteConnection& operator*() { return *connection_; }
    SqliteConnection* operator->() { return connection_.get(); }

private:
    SqliteStorage& storage_;
    std::unique_ptr<SqliteConnection> connection_;
};

namespace {

// An empty id and "none" both mean no games account. kQuickLogin repeats this test in SQL, so the
// two have to change together.
bool isRealGameUserId(const std::string& id) { return !id.empty() && id != "none"; }

// A missing value becomes NULL, which equals nothing in SQL, so a comparison such as secret_hash =
// ?2 then matches no row.
void bindOptional(SqliteStatement& statement, int index, const std::optional<std::string>& value) {
    if (value) statement.bind(index, *value);
    else statement.bindNull(index);
}

// Opening part of a query; callers append their own SELECT from ranked. ROW_NUMBER gives equal
// scores different ranks: 100, 90 and 90 become 1, 2 and 3, with the earlier reached_at first and
// player_id settling what is left.
const char* kRankedGamesScores = R"sql(
    WITH ranked AS (
        SELECT ROW_NUMBER() OVER (ORDER BY score DESC, reached_at ASC, player_id ASC) AS rank,
               player_id, display_name, score
        FROM games_scores WHERE leaderboard = ?1
    )
)sql";

// Column 1 is player_id, which the entry does not carry. The indexes follow the column order of
// the ranked query.
GamesScore readGamesScore(const SqliteStatement& row) {
    GamesScore entry;
    entry.rank = row.integer(0);
    entry.displayName = row.text(2);
    entry.score = row.integer(3);
    return entry;
}

}  // namespace

SqliteStorage::SqliteStorage(std::string path) : path_(std::move(path)) {
    auto connection = std::make_unique<SqliteConnection>(path_);
    // The upgrade runs on the first connection, before the pool can hand out any, so later
    // connections find the tables in place. A failed upgrade leaves the constructor by exception.
    migrateSqliteSchema(*connection);
    // This connection did not come from acquire(), so it is counted by hand.
    opened_ = 1;
    release(std::move(connection));
}

SqliteStorage::~SqliteStorage() = default;

int SqliteStorage::schemaVersion() { return sqliteSchemaVersion(); }

std::unique_ptr<SqliteConnection> SqliteStorage::acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
    }
    // Opened outside the lock, because file work and a wait on a busy database would hold up the
    // threads that only want to return or take an idle connection. The count goes up only after
    // the open succeeded, so a throw leaves it right.
    auto connection = std::make_unique<SqliteConnection>(path_);
    std::lock_guard lock(poolMutex_);
    ++opened_;
    return connection;
}

// Connections are kept, not closed, so their compiled statements stay warm and the pool remains as
// large as busy moments made it.
void SqliteStorage::release(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(connection));
}

namespace {

// The claimed user (?1) when the claim holds (storage.h): ?2 the presented secret digest, NULL
// from a client that predates secrets; ?3 the device.
const char* kClaimHolds = R"sql(
    SELECT id FROM users WHERE id = ?1 AND (
        EXISTS (SELECT 1 FROM user_secrets WHERE user_id = ?1 AND secret_hash = ?2)
        OR (NOT EXISTS (SELECT 1 FROM user_secrets WHERE user_id = ?1)
            AND (?2 IS NULL
                 OR EXISTS (SELECT 1 FROM devices WHERE device_id = ?3 AND user_id = ?1)))))sql";

// The user a login belongs to, when it has one already (the rule is in storage.h).
std::optional<std::int64_t> existingUser(SqliteConnection& db, const LoginFacts& facts) {
    // The lookups go from the games account to the claimed id and then to the device, and the
    // first hit wins. A lookup without a result falls through to the next one.
    if (isRealGameUserId(facts.gameUserId)) {
        auto byGameUser = db.prepare("SELECT id FROM users WHERE game_user_id = ?1");
        byGameUser.bind(1, facts.gameUserId);
        if (byGameUser.step()) return byGameUser.integer(0);
    }
    // Zero or a negative id means that the client claims no user.
    if (facts.claimedUserId > 0) {
        auto byId = db.prepare(kClaimHolds);
        byId.bind(1, facts.claimedUserId).bind(3, facts.deviceId);
        bindOptional(byId, 2, facts.presentedSecretHash);
        if (byId.step()) return byId.integer(0);
    }
    // Logins without a device id would otherwise all be looked up under the same empty key.
    if (!facts.deviceId.empty()) {
        // A device's user signed in to another games account is not handed to this install.
        auto byDevice = db.prepare(
            "SELECT users.id FROM devices JOIN users ON users.id = devices.user_id "
            "WHERE devices.device_id = ?1 AND users.game_user_id IS NULL");
        byDevice.bind(1, facts.deviceId);
        if (byDevice.step()) return byDevice.integer(0);
    }
    return std::nullopt;
}

// The usual login, a known user on its own device with nothing to attach, as one statement:
// the same choice as existingUser, and no row when anything but the facts would change (a
// secret to issue included).
const char* kQuickLogin = R"sql(
    UPDATE users SET platform = ?4, app_version = ?5, play_time = ?6, last_login_at = ?7,
        username = CASE WHEN ?8 IN ('', 'none') THEN username ELSE ?8 END
    WHERE id = COALESCE(
            (SELECT id FROM users WHERE game_user_id = ?1 AND ?1 NOT IN ('', 'none')),
            (SELECT id FROM users WHERE id = ?2),
            (SELECT users.id FROM devices JOIN users ON users.id = devices.user_id
             WHERE devices.device_id = ?3 AND users.game_user_id IS NULL))
      AND (?1 IN ('', 'none') OR game_user_id IS NOT NULL)
      AND (?3 = '' OR EXISTS (SELECT 1 FROM devices
                              WHERE devices.device_id = ?3 AND devices.user_id = users.id))
      AND CASE WHEN ?9 IS NULL
               THEN NOT EXISTS (SELECT 1 FROM user_secrets WHERE user_id = users.id)
               ELSE EXISTS (SELECT 1 FROM user_secrets
                            WHERE user_id = users.id AND secret_hash = ?9) END
    RETURNING id, test_mode, permanent)sql";

// Tries the whole login as a single UPDATE, which needs no explicit transaction. For example, user
// 7 claiming id 7 from its recorded device with a matching digest gets a row back. A first login
// leaves COALESCE with NULL, matches nothing and returns nullopt, so login() goes the long way
// with nothing written.
std::optional<UserRecord> quickLogin(SqliteConnection& db, const LoginFacts& facts,
                                     std::int64_t now) {
    auto update = db.prepare(kQuickLogin);
    update.bind(1, facts.gameUserId)
        .bind(2, facts.claimedUserId)
        .bind(3, facts.deviceId)
        .bind(4, static_cast<std::int64_t>(facts.platform))
        .bind(5, static_cast<std::int64_t>(facts.appVersion))
        .bind(6, facts.playTime)
        .bind(7, now)
        .bind(8, facts.username);
    bindOptional(update, 9, facts.presentedSecretHash);
    if (!update.step()) return std::nullopt;
    UserRecord record;
    record.id = update.integer(0);
    record.testMode = update.integer(1) != 0;
    if (!update.isNull(2)) record.permanent = update.text(2);
    // Stepping to the end completes the statement's own transaction, and an error in doing so
    // throws here instead of being lost in the destructor's reset. The columns are copied first
    // because they are no longer readable after this.
    update.run();
    return record;
}

// The digest may belong to any device of the user, so the device id is not compared.
bool holdsSecret(SqliteConnection& db, std::int64_t userId, const std::string& secretHash) {
    auto statement =
        db.prepare("SELECT 1 FROM user_secrets WHERE user_id = ?1 AND secret_hash = ?2");
    statement.bind(1, userId).bind(2, secretHash);
    return statement.step();
}

// Records the facts of a login and reads the user back.
UserRecord recordLogin(SqliteConnection& db, std::int64_t userId, const LoginFacts& facts,
                       std::int64_t now) {
    // An empty or "none" name keeps the stored one. A games account is attached only where the
    // user has none, so a login does not swap one account for another.
    auto update = db.prepare(R"sql(
        UPDATE users SET platform = ?2, app_version = ?3, play_time = ?4, last_login_at = ?5,
            username = CASE WHEN ?6 IN ('', 'none') THEN username ELSE ?6 END,
            game_user_id = CASE WHEN game_user_id IS NULL AND ?7 <> '' THEN ?7
                                ELSE game_user_id END
        WHERE id = ?1
        RETURNING test_mode, permanent)sql");
    // A games id of "none" is bound as an empty string, which the CASE takes as nothing to attach.
    // A real id that another user holds does not get here, since existingUser would have chosen
    // that user; the unique index relies on this.
    update.bind(1, userId)
        .bind(2, static_cast<std::int64_t>(facts.platform))
        .bind(3, static_cast<std::int64_t>(facts.appVersion))
        .bind(4, facts.playTime)
        .bind(5, now)
        .bind(6, facts.username)
        .bind(7, isRealGameUserId(facts.gameUserId) ? facts.gameUserId : std::string());
    UserRecord record;
    record.id = userId;
    if (update.step()) {
        record.testMode = update.integer(0) != 0;
        if (!update.isNull(1)) record.permanent = update.text(1);
    }
    update.run();
    return record;
}

}  // namespace

UserRecord SqliteStorage::login(const LoginFacts& facts, std::int64_t now) {
    std::lock_guard writer(writeMutex_);
    Lease db(*this);
    if (auto quick = quickLogin(*db, facts, now)) return *quick;

    SqliteTransaction transaction(*db);
    // The choice is made again under the write lock, so the user it finds cannot change before the
    // rows below are written.
    std::optional<std::int64_t> chosen = existingUser(*db, facts);
    if (!chosen) {
        // Only the times are set here; recordLogin fills in the other facts for new and known
        // users alike.
        auto create =
            db->prepare("INSERT INTO users (created_at, last_login_at) VALUES (?1, ?1)");
        create.bind(1, now).run();
        // Read before the inserts into devices and user_secrets, which would move the connection's
        // last row id.
        chosen = db->lastInsertId();
    }
    UserRecord record = recordLogin(*db, *chosen, facts, now);
    if (!facts.deviceId.empty()) {
        // A device belongs to the user who logged in on it last.
        auto device = db->prepare(
            "INSERT INTO devices (device_id, user_id, since) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (device_id) DO UPDATE SET user_id = excluded.user_id, "
            "since = excluded.since WHERE devices.user_id <> excluded.user_id");
        // When the device already belongs to this user the WHERE fails and the row stays as it is,
        // so `since` keeps the time the device came to its present owner.
        device.bind(1, facts.deviceId).bind(2, *chosen).bind(3, now).run();
    }
    // A client that sends no digest is issued nothing. One whose digest the user does not hold
    // gets the new digest stored for this device, replacing that device's earlier one and leaving
    // those of other devices valid.
    if (facts.presentedSecretHash && !holdsSecret(*db, *chosen, *facts.presentedSecretHash)) {
        auto issue = db->prepare(
            "INSERT INTO user_secrets (user_id, device_id, secret_hash, issued_at) "
            "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (user_id, device_id) DO UPDATE SET "
            "secret_hash = excluded.secret_hash, issued_at = excluded.issued_at");
        issue.bind(1, *chosen).bind(2, facts.deviceId).bind(3, facts.newSecretHash).bind(4, now).run();
        // Tells the caller that newSecretHash is now the stored one; otherwise the client's
        // present secret stays in force.
        record.secretIssued = true;
    }
    transaction.commit();
    return record;
}

UserAccess SqliteStorage::userAccess(std::int64_t userId,
                                     const std::optional<std::string>& secretHash) {
    Lease db(*this);
    auto statement = db->prepare(
        "SELECT EXISTS (SELECT 1 FROM user_secrets WHERE user_id = ?1), "
        "EXISTS (SELECT 1 FROM user_secrets WHERE user_id = ?1 AND secret_hash = ?2) "
        "FROM users WHERE id = ?1");
    statement.bind(1, userId);
    bindOptional(statement, 2, secretHash);
    if (!statement.step()) return UserAccess::Unknown;
    // A presented digest has to match, even for a user who holds none, where the answer is
    // Refused. Without a digest, access is granted only as long as the user has no secret at all.
    bool matches = statement.integer(1) != 0;
    bool holdsAny = statement.integer(0) != 0;
    if (secretHash) return matches ? UserAccess::Granted : UserAccess::Refused;
    return holdsAny ? UserAccess::Refused : UserAccess::Granted;
}

bool SqliteStorage::userExists(std::int64_t userId) {
    Lease db(*this);
    auto statement = db->prepare("SELECT 1 FROM users WHERE id = ?1");
    statement.bind(1, userId);
    return statement.step();
}

bool SqliteStorage::savePermanent(std::int64_t userId, const std::string& permanentJson,
                                  int appVersion, std::int64_t now) {
    std::lock_guard writer(writeMutex_);
    Lease db(*this);
    auto statement = db->prepare(
        "UPDATE users SET permanent = ?2, permanent_app_version = ?3, permanent_saved_at = ?4 "
        "WHERE id = ?1");
    statement.bind(1, userId)
        .bind(2, permanentJson)
        .bind(3, static_cast<std::int64_t>(appVersion))
        .bind(4, now)
        .run();
    // Zero rows means that no user has this id. Saving the same content again still counts as a
    // changed row, so it returns true.
    return db->changes() > 0;
}

void SqliteStorage::setTestMode(std::int64_t userId, bool on) {
    std::lock_guard writer(writeMutex_);
    Lease db(*this);
    auto statement = db->prepare("UPDATE users SET test_mode = ?2 WHERE id = ?1");
    // An unknown id updates no row and is not reported.
    statement.bind(1, userId).bind(2, static_cast<std::int64_t>(on ? 1 : 0)).run();
}

void SqliteStorage::addScore(const ScoreSubmission& score) {
    std::lock_guard writer(writeMutex_);
    Lease db(*this);
    // The score and the leaderboard rows derived from it are committed together, so a rank is not
    // computed from half of a submission.
    SqliteTransaction transaction(*db);
    auto statement = db->prepare(
        "INSERT INTO scores (user_id, username, votes_ratio, score, party_data, app_version, "
        "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    statement.bind(1, score.userId)
        .bind(2, score.username)
        .bind(3, score.votesRatio)
        .bind(4, score.score)
        .bind(5, score.partyData)
        .bind(6, static_cast<std::int64_t>(score.appVersion))
        .bind(7, score.at)
        .run();
    // The score row has to exist first, because leaderboard_best refers to it by foreign key. Its
    // id is read as an argument, before the call inserts anything else.
    recordSqliteBest(*db, score.userId, db->lastInsertId(), score.score, score.at);
    transaction.commit();
}

std::vector<RankedScore> SqliteStorage::topScores(LeaderboardType type, std::int64_t now,
                                                  int limit) {
    Lease db(*this);
    // The window is worked out from `now`, so the list changes over to a new period without any
    // row being cleared.
    return sqliteTopScores(*db, leaderboardWindow(type, now), limit);
}

std::optional<RankedScore> SqliteStorage::rankOf(std::int64_t userId, LeaderboardType type,
                                                 std::int64_t now) {
    Lease db(*this);
    return sqliteRankOf(*db, leaderboardWindow(type, now), userId);
}

std::int64_t SqliteStorage::addInvitation(std::int64_t userId, const std::string& gameData,
                                          std::int64_t now) {
    std::lock_guard writer(writeMutex_);
    Lease db(*this);
    auto statement = db->prepare(
        "INSERT INTO invitations (user_id, game_data, created_at) VALUES (?1, ?2, ?3)");
    statement.bind(1, userId).bind(2, gameData).bind(3, now).run();
    // SQLite keeps the last row id per connection, and the lease keeps other threads off this one,
    // so the id is that of the row just inserted.
    return db->lastInsertId();
}

std::optional<std::string> SqliteStorage::invitationGame(std::int64_t invitationId) {
    Lease db(*this);
    auto statement = db->prepare("SELECT game_data FROM invitations WHERE id = ?1");
    statement.bind(1, invitationId);
    // An unknown invitation gives nullopt, which keeps it apart from one stored with empty game
    // data.
    if (!statement.step()) return std::nullopt;
    return statement.text(0);
}

std::map<std::string, std::string> SqliteStorage::cloudVariables(const std::string& playerId) {
    Lease db(*this);
    auto statement =
        db->prepare("SELECT name, value FROM cloud_variables WHERE player_id = ?1");
    statement.bind(1, playerId);
    std::map<std::string, std::string> values;
    while (statement.step()) values[statement.text(0)] = statement.text(1);
    return values;
}

void SqliteStorage::setCloudVariables(const std::string& playerId,
                                      const std::map<std::string, std::string>& values,
                                      std::int64_t now) {
    std::lock_guard writer(writeMutex_);
    Lease db(*this);
    // Either all the given variables are saved or none. Names that are not in `values` keep their
    // stored value.
    SqliteTransaction transaction(*db);
    for (const auto& [name, value] : values) {
        // Each pass prepares the same text and shares the cached statement, which works because
        // the previous pass's handle has already been destroyed.
        auto statement = db->prepare(
            "INSERT INTO cloud_variables (player_id, name, value, updated_at) "
            "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (player_id, name) "
            "DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at");
        statement.bind(1, playerId).bind(2, name).bind(3, value).bind(4, now).run();
    }
    transaction.commit();
}

std::int64_t SqliteStorage::submitGamesScore(const std::string& leaderboard,
                                             const std::string& playerId,
                                             const std::string& displayName, std::int64_t score,
                                             std::int64_t now) {
    std::lock_guard writer(writeMutex_);
    Lease db(*this);
    SqliteTransaction transaction(*db);
    // Every right-hand side reads the row as it was, so the time moves only with a new best.
    auto upsert = db->prepare(
        "INSERT INTO games_scores (leaderboard, player_id, display_name, score, reached_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (leaderboard, player_id) DO UPDATE SET "
        "display_name = excluded.display_name, "
        "reached_at = CASE WHEN excluded.score > games_scores.score THEN excluded.reached_at "
        "ELSE games_scores.reached_at END, "
        "score = MAX(games_scores.score, excluded.score)");
    // With 100 stored at time 5, a score of 80 or 100 at time 9 leaves 100 and 5, while 120 at
    // time 12 stores both new values. The display name is replaced in every case.
    upsert.bind(1, leaderboard).bind(2, playerId).bind(3, displayName).bind(4, score).bind(5, now).run();
    // Read back inside the transaction, so the caller gets the best that stands, 100 after
    // submitting 80, and not simply the score it sent.
    auto best = db->prepare(
        "SELECT score FROM games_scores WHERE leaderboard = ?1 AND player_id = ?2");
    best.bind(1, leaderboard).bind(2, playerId);
    std::int64_t kept = best.step() ? best.integer(0) : score;
    transaction.commit();
    return kept;
}

std::vector<GamesScore> SqliteStorage::topGamesScores(const std::string& leaderboard, int limit) {
    Lease db(*this);
    auto statement = db->prepare(std::string(kRankedGamesScores) +
                                 "SELECT * FROM ranked ORDER BY rank LIMIT ?2");
    // SQLite takes a negative LIMIT as no limit.
    statement.bind(1, leaderboard).bind(2, static_cast<std::int64_t>(limit));
    std::vector<GamesScore> entries;
    while (statement.step()) entries.push_back(readGamesScore(statement));
    return entries;
}

std::optional<GamesScore> SqliteStorage::gamesScoreOf(const std::string& leaderboard,
                                                      const std::string& playerId) {
    Lease db(*this);
    // The player is filtered outside the ranked query. Inside it, ROW_NUMBER would see a single
    // row and give everyone rank 1.
    auto statement = db->prepare(std::string(kRankedGamesScores) +
                                 "SELECT * FROM ranked WHERE player_id = ?2");
    statement.bind(1, leaderboard).bind(2, playerId);
    if (!statement.step()) return std::nullopt;
    return readGamesScore(statement);
}

bool SqliteStorage::ping() {
    try {
        // The lease is inside the try because it may have to open a connection, and a failure
        // there also counts as not reachable.
        Lease db(*this);
        auto statement = db->prepare("SELECT 1");
        return statement.step();
    } catch (const std::exception&) {
        return false;
    }
}

StorePoolUse SqliteStorage::poolUse() {
    std::lock_guard lock(poolMutex_);
    // Both numbers are read under one lock, so they fit together: 5 opened with 3 idle gives 2 in
    // use and 3 idle. A connection still being opened is not counted yet.
    return StorePoolUse{opened_ - idle_.size(), idle_.size()};
}

}  // namespace vorn::server
