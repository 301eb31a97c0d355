/*
 * Builds the game's backend requests as JSON, posts them encrypted and turns each reply body back
 * into a document. A request first passes the checks for network and, except for the login, for a
 * user id; a check that fails answers the callback itself and ends the call. What passes goes
 * through sendDataToServer, whose completion handler feeds readReply. Identity lives in
 * SecuredPlayerPrefs and is read again for each request, while the address, device id and bot flag
 * are process-wide settings. The base address has to be set before the first request, since file
 * names are simply appended to it.
 */
#include "core/db_manager.h"

#include <chrono>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "core/app_version.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/net/http_client.h"
#include "engine/platform/app_services.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/permanent.h"

namespace vorn {

namespace {

using Request = nlohmann::ordered_json;

// Settings of the running process, held in memory and filled through the setters of DBManager.
struct Deployment {
    std::string baseUrl;
    std::string deviceId;
    bool botScores = false;
};

// Gives 32 lowercase hexadecimal digits, one per draw. The generator's range is a multiple of 16,
// so the remainder favours no digit.
std::string randomDeviceId() {
    std::random_device source;
    std::mt19937_64 random(source());
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += digits[random() % 16];
    return id;
}

// Built on first use, so a caller finds it ready whatever the order of static initialisation, and
// the random id is drawn once and then stays the same until setDeviceId replaces it.
Deployment& deployment() {
    static Deployment d{"", randomDeviceId()};
    return d;
}

// A document of ours as a member of a request; its own text is already JSON.
Request embedded(const JsonNode& document) {
    // Parsing the text again nests the document as real JSON; assigning the dumped text directly
    // would send it as one quoted string. Exceptions are off, so text that does not parse yields
    // an empty object and the request stays well formed.
    Request parsed = Request::parse(document.dump(), nullptr, false);
    return parsed.is_discarded() ? Request::object() : parsed;
}

// Writes one code point as one to four UTF-8 bytes: the first byte carries the length and the top
// bits, each later one six more bits. 0x20AC takes the third branch and becomes E2 82 AC. Callers
// replace surrogate values before they get here.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The value of `count` hexadecimal digits at `at`, or -1.
long hexAt(std::string_view text, std::size_t at, std::size_t count) {
    // Too few characters left counts as a failure, so the loop below never reads past the end. No
    // valid result is negative, which leaves -1 free as the marker; "00e9" gives 233.
    if (at + count > text.size()) return -1;
    long value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

void log(std::string_view line) { engine::Log::info(line); }

// After the listed members. An install without a secret yet sends none, so the backend still
// serves it as long as the user was never issued one.
void addUserSecret(Request& request) {
    const std::string secret = DBManager::userSecret();
    if (!secret.empty()) request["userSecret"] = secret;
}

// Without any reachability the callback hears null at once and nothing is sent.
bool answeredOffline(const DBManager::ResultAction& action) {
    // True means the callback has been answered and the caller must return. The action is taken by
    // reference, so after false the caller can still move it into the request.
    if (DBManager::checkInternet()) return false;
    if (action) action({});
    return true;
}

// The backend knows no user -1: until a login has assigned one, every request that names the
// user gets the caller's failure answer at once and nothing is sent.
bool answeredWithoutUser(std::string_view file, const DBManager::ResultAction& action) {
    // Any id from 0 up counts as a user.
    if (DBManager::userIdDB() >= 0) return false;
    log(std::string(file) + " waits for a login: no user yet, not sent");
    if (action) action({});
    return true;
}

}  // namespace

void DBManager::setBaseUrl(std::string_view baseUrl) {
    deployment().baseUrl = std::string(baseUrl);
    // An empty address stays empty instead of becoming "/", and back() is never called on an empty
    // string.
    if (!deployment().baseUrl.empty() && deployment().baseUrl.back() != '/') deployment().baseUrl += '/';
}

const std::string& DBManager::baseUrl() { return deployment().baseUrl; }

void DBManager::setDeviceId(std::string_view deviceId) { deployment().deviceId = std::string(deviceId); }

void DBManager::setBotScores(bool bots) { deployment().botScores = bots; }

const std::string& DBManager::deviceId() { return deployment().deviceId; }

// The key test tells a missing id from a stored 0, which is a valid user here.
int DBManager::userIdDB() { return SecuredPlayerPrefs::HasKey("userIdDB") ? SecuredPlayerPrefs::GetInt("userIdDB") : -1; }

void DBManager::setUserIdDB(int userId) { SecuredPlayerPrefs::SetInt("userIdDB", userId); }

std::string DBManager::gamecenterUserId() {
    return SecuredPlayerPrefs::HasKey("gamecenterUserId") ? SecuredPlayerPrefs::GetString("gamecenterUserId") : "none";
}

void DBManager::setGamecenterUserId(std::string_view id) { SecuredPlayerPrefs::SetString("gamecenterUserId", id); }

std::string DBManager::gamecenterUserName() {
    return SecuredPlayerPrefs::HasKey("gamecenterUserName") ? SecuredPlayerPrefs::GetString("gamecenterUserName")
                                                            : "none";
}

void DBManager::setGamecenterUserName(std::string_view name) { SecuredPlayerPrefs::SetString("gamecenterUserName", name); }

std::string DBManager::userSecret() {
    return SecuredPlayerPrefs::HasKey("userSecret") ? SecuredPlayerPrefs::GetString("userSecret") : "";
}

void DBManager::setUserSecret(std::string_view secret) { SecuredPlayerPrefs::SetString("userSecret", secret); }

int DBManager::platformId() { return AppVersion::platformId(); }

int DBManager::appVersion() { return AppVersion::number(engine::AppServices::current().versionText()); }

bool DBManager::checkInternet() { return engine::AppServices::current().isReachable(); }

void DBManager::login(ResultAction _action) {
    // There is no user check here, because this is the request that has to work while the id is
    // still -1; that -1 is then sent as it stands.
    if (answeredOffline(_action)) return;
    Request request;
    request["userIdDB"] = userIdDB();
    request["deviceId"] = deviceId();
    request["gameUserId"] = gamecenterUserId();
    request["username"] = gamecenterUserName();
    request["platform"] = platformId();
    request["appVersion"] = appVersion();
    // Rounded to the nearest whole number, halves away from zero: 12.5 is sent as 13.
    request["playTime"] = static_cast<int>(std::lround(SecuredPlayerPrefs::GetFloat("playTime")));
    request["dataVersion"] = ContentsData::version();
    request["mapVersion"] = ContentsData::mapVersion();
    request["langVersion"] = Lang::version();
    // Sent even when empty: it tells the backend this install keeps a secret it hands out.
    request["userSecret"] = userSecret();
    sendDataToServer("login.php", request.dump(), [action = std::move(_action)](JsonNode reply) {
        // A null reply, or one with a missing or empty secret, leaves the stored one untouched.
        // Storing comes before the callback, so a request the callback sends at once already
        // carries the new secret. The reply's user id is not stored here: until setUserIdDB is
        // called, the other requests keep answering null.
        if (reply.isObject() && reply["userSecret"].isString() && !reply["userSecret"].str().empty())
            setUserSecret(reply["userSecret"].str());
        if (action) action(reply);
    });
}

void DBManager::saveData(ResultAction _action) {
    const auto started = std::chrono::steady_clock::now();
    // Comes before every early return below, so the local save does not depend on the network, the
    // login or the state of the profile. The steady clock keeps the measured time free of system
    // clock changes.
    Permanent::saveActiveGameToSlot();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    log("spp time: " + std::to_string(took.count()));
    // A stand-in for an unreadable profile would replace the player's gold on the backend.
    if (Permanent::broken()) {
        log("the profile could not be read and is not sent");
        if (_action) _action({});
        return;
    }
    if (answeredOffline(_action)) return;
    // The profile kept here goes with the first save after the login, as an offline one does.
    if (answeredWithoutUser("saveData.php", _action)) return;
    Request request;
    request["userIdDB"] = userIdDB();
    request["appVersion"] = appVersion();
    request["permanent"] = embedded(Permanent::json());
    // The logged text leaves the secret out.
    log("formJson: " + request.dump());
    // Added after the log line, which is why the request is dumped a second time for sending.
    addUserSecret(request);
    sendDataToServer("saveData.php", request.dump(), std::move(_action));
}

void DBManager::sendScore(float scoreTotal, ResultAction _action) {
    if (answeredOffline(_action)) return;
    if (answeredWithoutUser("sendScore.php", _action)) return;
    const std::string party = CurrentGame::partyShortName();
    Request partyData;
    partyData["party"] = party;
    partyData["partyLong"] = CurrentGame::partyName();
    partyData["leader"] = CurrentGame::leaderName();
    const bool custom = CurrentGame::isCustomParty();
    partyData["custom"] = custom;
    // For a standard party the member is left out altogether, not sent as null.
    if (custom) partyData["slots"] = embedded(CurrentGame::partySlots());

    Request request;
    request["userIdDB"] = userIdDB();
    request["appVersion"] = appVersion();
    request["username"] = gamecenterUserName();
    // The votes table is keyed by the party's short name, the same text that is sent as "party".
    request["votesRatio"] = CurrentGame::parties()["votes"][party].n();
    // Both conditions are needed: on a phone platform the bot flag has no effect. With the flag
    // set on platform 0, a score of 250 is sent as -250.
    request["score"] = platformId() == 0 && deployment().botScores ? -scoreTotal : scoreTotal;
    request["partyData"] = std::move(partyData);
    addUserSecret(request);
    sendDataToServer("sendScore.php", request.dump(), std::move(_action));
}

void DBManager::leaderboard(int _type, ResultAction _action) {
    if (answeredOffline(_action)) return;
    if (answeredWithoutUser("leaderboard.php", _action)) return;
    Request request;
    request["userIdDB"] = userIdDB();
    request["type"] = _type;
    addUserSecret(request);
    sendDataToServer("leaderboard.php", request.dump(), std::move(_action));
}

void DBManager::inviteUser(ResultAction _action) {
    Permanent::saveActiveGameToSlot();
    if (answeredOffline(_action)) return;
    if (answeredWithoutUser("inviteUser.php", _action)) return;
    Request request;
    request["userIdDB"] = userIdDB();
    // The game travels as one encrypted string inside the request, and sendDataToServer then
    // encrypts the whole request again, so the receiver has two layers to open.
    request["gameData"] = Encryption::Encrypt(CurrentGame::json().dump());
    // The logged text leaves the secret out.
    log("formJson: " + request.dump());
    addUserSecret(request);
    sendDataToServer("inviteUser.php", request.dump(), std::move(_action));
}

void DBManager::loadInvitedGame(int _invitationId, ResultAction _action) {
    Permanent::saveActiveGameToSlot();
    if (answeredOffline(_action)) return;
    if (answeredWithoutUser("loadInvitedGame.php", _action)) return;
    Request request;
    request["userIdDB"] = userIdDB();
    request["invitationId"] = _invitationId;
    const std::string text = request.dump();
    log("formJson: " + text);
    sendDataToServer("loadInvitedGame.php", text, std::move(_action));
}

void DBManager::checkServer(ResultAction _action) {
    if (answeredOffline(_action)) return;
    if (answeredWithoutUser("checkServer.php", _action)) return;
    Request request;
    request["userIdDB"] = userIdDB();
    sendDataToServer("checkServer.php", request.dump(), std::move(_action));
}

void DBManager::sendDataToServer(const std::string& _phpFile, const std::string& requestJson, ResultAction _action) {
    // The common end of every request. The file name and the action are captured by value, because
    // the reference parameter may name a temporary that is gone when the reply arrives.
    engine::FormFields form{{"data", Encryption::Encrypt(requestJson)}};
    engine::HttpClient::current().postForm(
        baseUrl() + _phpFile, std::move(form), [_phpFile, action = std::move(_action)](const engine::HttpResult& result) {
            // Without a callback the result is dropped unread, and a failure is not logged either.
            if (!action) return;
            if (!result.ok()) {
                engine::Log::warning(_phpFile + " " + result.error);
                action({});
                return;
            }
            action(readReply(result.body));
        });
}

JsonNode DBManager::readReply(std::string_view body) {
    const std::string text = Encryption::Decrypt(body);
    // An envelope that cannot be opened comes back as empty text and was already logged by
    // Decrypt.
    if (text.empty()) return {};
    // The text is tried unchanged first, since undoing escapes would break valid JSON: in
    // {"a":"x\"y"} the inner quote would end the string early. The second attempt serves text such
    // as {\"a\":1}, which becomes {"a":1}.
    if (auto parsed = JsonNode::parse(text)) return *parsed.document;
    if (auto parsed = JsonNode::parse(unescape(text))) return *parsed.document;
    engine::Log::warning("reply is not a JSON document");
    return {};
}

std::string DBManager::unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'e': out += '\x1b'; break;
            case 'u': {
                long code = hexAt(text, i + 1, 4);
                if (code < 0) {
                    out += c;
                    break;
                }
                i += 4;
                // A surrogate pair stands for one character; a lone half cannot be written.
                if (code >= 0xD800 && code <= 0xDBFF && i + 2 < text.size() && text[i + 1] == '\\' &&
                    text[i + 2] == 'u') {
                    // The index stands on the last digit of the first half, so the second half's
                    // digits begin three further on.
                    const long low = hexAt(text, i + 3, 4);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600. The six characters skipped are the second backslash, its "u"
                        // and four digits.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        i += 6;
                    }
                }
                // Still a surrogate here means no partner was found, so the replacement character
                // is written. Whatever followed was not skipped and is read on its own.
                if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
                appendUtf8(out, static_cast<unsigned>(code));
                break;
            }
            case 'x': {
                const long code = hexAt(text, i + 1, 2);
                if (code < 0) {
                    out += c;
                    break;
                }
                i += 2;
                // The two digits are a code point, not a raw byte: "\xe9" is written as the two
                // bytes C3 A9.
                appendUtf8(out, static_cast<unsigned>(code));
                break;
            }
            default: out += c; break;
        }
    }
    return out;
}

namespace {
// The device id stays: a new process reads the same one from the data folder.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("DBManager", [] {
    // After a reset the address is empty, so setBaseUrl has to run again before the next request.
    DBManager::setBaseUrl("");
    DBManager::setBotScores(false);
});
}  // namespace

}  // namespace vorn
