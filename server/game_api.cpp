/*
 * Turns opened request documents into storage calls and reply documents for login, saves, scores,
 * leaderboards and invitations. A handler reads and checks its members first; those that act for a
 * user then pass through actingUser, which compares the claimed number and secret with storage,
 * and storage is written to last. Login is the exception: it gives the claim and the secret
 * digests to storage, which decides who the user is. Refusals leave as ApiError. Time comes from
 * one injected clock, so it can be replaced.
 */
#include "server/game_api.h"

#include <chrono>

#include "server/api_error.h"
#include "server/bounded_json.h"
#include "server/envelope_codec.h"
#include "server/stored_limits.h"
#include "server/user_secret.h"

namespace vorn::server {

namespace {

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The whole document when the client's version differs, else only its version.
Document deliver(const Document& document, int version, std::int64_t clientVersion) {
    // Any difference sends the whole document, also when the client's number is the higher one.
    // With equal versions the client keeps the copy it has.
    if (clientVersion == version) return Document{{"version", version}};
    return document;
}

// Rows stored before texts were bounded are cut to the bounds, so the answer stays bounded.
Document entryJson(const RankedScore& entry) {
    // Stays null until something is parsed into it. Text that is too long, unreadable or not an
    // object ends up as {}, so one bad row does not spoil the whole list.
    Document party;
    if (entry.partyData.size() > kMaxPartyDataBytes ||
        readJson(entry.partyData, kMaxRequestDepth, party) != JsonReadResult::Ok ||
        !party.is_object())
        party = Document::object();
    std::string username = entry.username;
    if (username.size() > kMaxUsernameBytes) {
        // Backs up over UTF-8 continuation bytes (10xxxxxx) so that no character is cut in half.
        // If the byte at the bound is the second of a two-byte character, end drops by one and the
        // lead byte goes as well. Reading username[end] is in range because the name is longer
        // than the bound.
        std::size_t end = kMaxUsernameBytes;
        while (end > 0 && (static_cast<unsigned char>(username[end]) & 0xc0) == 0x80) --end;
        username.resize(end);
    }
    return Document{{"username", std::move(username)},
                    {"votes_ratio", entry.votesRatio},
                    {"score", entry.score},
                    {"party_data", std::move(party)}};
}

}  // namespace

// An empty clock is replaced by the system one, so clock_ can be called without a check. Storage
// and content are held by reference and must outlive this object.
GameApi::GameApi(Storage& storage, ContentLibrary& content, ReplySettings settings, Clock clock)
    : storage_(storage),
      content_(content),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : Clock(systemNow)) {}

std::optional<std::string> GameApi::presentedSecret(const Document& request) const {
    if (!request.contains("userSecret")) {
        // When secrets are required, a missing member is passed on as an empty secret instead of
        // nullopt, so storage does not see the request as one from an old client.
        if (settings_.requireUserSecret) return std::string();
        return std::nullopt;
    }
    return secretDigest(requireText(request, "userSecret", kMaxSecretBytes));
}

std::int64_t GameApi::actingUser(const Document& request) {
    std::int64_t userId = requireInteger(request, "userIdDB");
    auto secret = presentedSecret(request);
    // Numbers of zero or below are not looked up at all; they count as unknown and end in the same
    // 403.
    UserAccess access = userId > 0 ? storage_.userAccess(userId, secret) : UserAccess::Unknown;
    std::string who = "user " + std::to_string(userId);
    if (access == UserAccess::Unknown) throw ApiError(403, "unknown " + who);
    // A missing or empty secret reads "no secret for user 7", a non-empty one "wrong secret for
    // user 7".
    if (access == UserAccess::Refused)
        throw ApiError(403, (secret && !secret->empty() ? "wrong secret for " : "no secret for ") + who);
    return userId;
}

Document GameApi::login(const Document& request) {
    LoginFacts facts;
    facts.claimedUserId = requireInteger(request, "userIdDB");
    facts.deviceId = optionalText(request, "deviceId", "", kMaxIdBytes);
    facts.gameUserId = optionalText(request, "gameUserId", "none", kMaxIdBytes);
    facts.username = optionalText(request, "username", "none", kMaxUsernameBytes);
    facts.platform = static_cast<int>(optionalInteger(request, "platform", 0));
    facts.appVersion = static_cast<int>(optionalInteger(request, "appVersion", 0));
    facts.playTime = optionalInteger(request, "playTime", 0, kInt64);
    std::int64_t dataVersion = optionalInteger(request, "dataVersion", 0);
    std::int64_t mapVersion = optionalInteger(request, "mapVersion", 0);
    std::int64_t langVersion = optionalInteger(request, "langVersion", 0);
    facts.presentedSecretHash = presentedSecret(request);
    std::string secret;
    // A new secret is prepared before it is known whether one is needed, because its digest has to
    // travel with the same storage call. Clients that sent no secret get none unless secrets are
    // required.
    if (facts.presentedSecretHash) {
        secret = newUserSecret();
        facts.newSecretHash = secretDigest(secret);
    }

    // Fetched once, so that the three documents and the version numbers sent with them come from
    // the same set.
    auto documents = content_.current();
    UserRecord user = storage_.login(facts, clock_());

    Document reply;
    reply["data"] = deliver(documents->data, documents->dataVersion, dataVersion);
    reply["map"] = deliver(documents->map, documents->mapVersion, mapVersion);
    reply["lang"] = deliver(documents->lang, documents->langVersion, langVersion);
    reply["userIdDB"] = user.id;
    // A profile is handed over only to an install that does not already hold this user.
    Document permanent;
    if (user.id != facts.claimedUserId && user.permanent) {
        // A profile stored before nesting was bounded must not be turned back into text.
        if (readJson(*user.permanent, kMaxRequestDepth, permanent) != JsonReadResult::Ok)
            permanent = Document();
    }
    // One flag drives both members: "setFromDB" is 1 exactly when "permanent" is in the reply. An
    // unreadable profile or one that is not an object gives 0, and the login still succeeds.
    bool handOver = permanent.is_object();
    reply["setFromDB"] = handOver ? 1 : 0;
    if (handOver) reply["permanent"] = std::move(permanent);
    reply["testMode"] = user.testMode;
    reply["requiredVersion"] = settings_.requiredVersion;
    reply["androidLink"] = settings_.androidLink;
    // Storage keeps the digest, so this reply is where the client learns the plain secret. It is
    // sent only when storage reports that the new one was issued.
    if (user.secretIssued) reply["userSecret"] = secret;
    return reply;
}

Document GameApi::saveData(const Document& request) {
    std::string permanent = requireObjectText(request, "permanent", kMaxPermanentBytes);
    int appVersion = static_cast<int>(optionalInteger(request, "appVersion", 0));
    std::int64_t userId = actingUser(request);
    // The save can still fail after actingUser has accepted the user; the client then gets the
    // same 403 as for an unknown number.
    if (!storage_.savePermanent(userId, permanent, appVersion, clock_()))
        throw ApiError(403, "unknown user " + std::to_string(userId));
    return Document{{"saved", true}};
}

Document GameApi::sendScore(const Document& request) {
    ScoreSubmission score;
    score.username = requireText(request, "username", kMaxUsernameBytes);
    score.votesRatio = requireNumber(request, "votesRatio");
    score.score = requireNumber(request, "score");
    score.partyData = requireObjectText(request, "partyData", kMaxPartyDataBytes);
    score.appVersion = static_cast<int>(optionalInteger(request, "appVersion", 0));
    // Left until the other members have been read, so a malformed score is refused without a user
    // lookup.
    score.userId = actingUser(request);
    score.at = clock_();
    storage_.addScore(score);
    return Document{{"saved", true}};
}

Document GameApi::leaderboard(const Document& request) {
    std::int64_t type = requireInteger(request, "type");
    // Guards the cast to LeaderboardType below, which would accept any number.
    if (type < 0 || type > 2) throw ApiError(400, "unknown leaderboard type " + std::to_string(type));
    std::int64_t userId = requireInteger(request, "userIdDB");
    // -1 is an install that never logged in: it may read the list but has no line of its own.
    bool withMe = userId != -1;
    // Other numbers that were never handed out, such as 0 or -5, are not treated as anonymous:
    // actingUser refuses them.
    if (withMe) userId = actingUser(request);

    auto window = static_cast<LeaderboardType>(type);
    // Read once, so the list and the user's own rank are computed for the same moment.
    std::int64_t now = clock_();
    Document reply;
    Document users = Document::array();
    for (const RankedScore& entry : storage_.topScores(window, now, kLeaderboardSize))
        users.push_back(entryJson(entry));
    reply["users"] = std::move(users);
    if (withMe) {
        // A user without a rank in this window gets a reply without "me", not an error.
        if (auto mine = storage_.rankOf(userId, window, now)) {
            Document me = entryJson(*mine);
            me["rank"] = mine->rank;
            reply["me"] = std::move(me);
        }
    }
    return reply;
}

Document GameApi::inviteUser(const Document& request) {
    std::string gameData = requireText(request, "gameData", kMaxGameDataBytes);
    // The text is checked but stored as it was sent, still enveloped; loadInvitedGame hands the
    // stored game back under "data".
    if (!isEnvelopedObject(gameData))
        throw ApiError(400, "member \"gameData\" is not an enveloped game document");
    std::int64_t userId = actingUser(request);
    std::int64_t invitationId = storage_.addInvitation(userId, gameData, clock_());
    return Document{{"invitationId", invitationId}};
}

Document GameApi::loadInvitedGame(const Document& request) {
    // The value is not used further: the invitation number alone selects the game, so an install
    // that never logged in can open one.
    requireInteger(request, "userIdDB");
    std::int64_t invitationId = requireInteger(request, "invitationId");
    auto game = storage_.invitationGame(invitationId);
    if (!game) throw ApiError(404, "unknown invitation " + std::to_string(invitationId));
    return Document{{"data", *game}};
}

// Answers without touching storage, so it says that requests are served, not that the database is
// up.
Document GameApi::checkServer(const Document& request) {
    requireInteger(request, "userIdDB");
    return Document{{"ok", true}, {"time", clock_()}};
}

}  // namespace vorn::server
