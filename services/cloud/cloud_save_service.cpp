/*
 * Keeps the signed-in player's save variables in memory and exchanges them, scores and
 * leaderboards with the backend as enveloped JSON. Writes stay local until push() sends the whole
 * set, and a load merges the stored set into what is already there. Two guards run through the
 * callbacks: a weak pointer to alive_ tells whether the service still exists, and generation_
 * tells whether the sign-in that started the work is still current. Outcomes known at once are
 * queued through later() rather than reported inside the call.
 */
#include "services/cloud/cloud_save_service.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "base/encryption.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/reset_registry.h"
#include "engine/net/http_client.h"

namespace services {

namespace {

using Json = nlohmann::json;

// A local static is created on first use, so this does not depend on the order in which globals
// are initialised.
std::unique_ptr<CloudSaveService>& slot() {
    static std::unique_ptr<CloudSaveService> service = std::make_unique<CloudSaveService>(CloudSaveService::Options{});
    return service;
}

engine::FormFields envelopeForm(const Json& request) { return {{"data", vorn::Encryption::Encrypt(request.dump())}}; }

// The opened reply, or a discarded value.
Json readReply(const engine::HttpResult& result) {
    // A failed request, an empty text and malformed JSON all end as the same discarded value,
    // which callers test before looking inside.
    if (!result.ok()) return Json(Json::value_t::discarded);
    const std::string text = vorn::Encryption::Decrypt(result.body);
    return text.empty() ? Json(Json::value_t::discarded) : Json::parse(text, nullptr, false);
}

std::optional<CloudSaveService::ScoreLine> readLine(const Json& line) {
    // All three fields must be present with the right type; a rank written as 1.0 is not an
    // integer and drops the line.
    if (!line.is_object() || !line.contains("rank") || !line["rank"].is_number_integer() ||
        !line.contains("displayName") || !line["displayName"].is_string() || !line.contains("score") ||
        !line["score"].is_number_integer())
        return std::nullopt;
    return CloudSaveService::ScoreLine{line["rank"].get<std::int64_t>(), line["displayName"].get<std::string>(),
                                       line["score"].get<std::int64_t>()};
}

}  // namespace

CloudSaveService::CloudSaveService(Options options) : options_(std::move(options)) {}

// With alive_ gone, the weak pointers held by queued work and open requests expire, so those end
// without touching the service.
CloudSaveService::~CloudSaveService() = default;

CloudSaveService& CloudSaveService::current() { return *slot(); }

// Destroys the previous service, so references from current() end here. The new one must not be
// null, since current() dereferences it.
void CloudSaveService::setCurrent(std::unique_ptr<CloudSaveService> service) { slot() = std::move(service); }

void CloudSaveService::later(std::function<void()> work) {
    std::weak_ptr<int> alive = alive_;
    engine::MainThreadQueue::instance().post([alive, work = std::move(work)] {
        // Tested when the work runs, not when it is queued, as the service may be replaced in
        // between.
        if (!alive.expired()) work();
    });
}

// The generation is copied at the call, so callers raise it first. Of two quick sign-ins numbered
// 1 and 2, the first one's report finds 2 and stays silent.
void CloudSaveService::laterInThisSignIn(std::function<void()> work) {
    // A sign-in or sign-out made since supersedes what this one would report.
    later([this, generation = generation_, work = std::move(work)] {
        if (generation == generation_) work();
    });
}

void CloudSaveService::initialize(bool cloudSaving, bool autoSignIn, bool autoCloudLoad) {
    cloudSaving_ = cloudSaving;
    // Goes through plain later(), so the sign-in that may follow cannot cancel it.
    later([this] { initializeComplete.emit(); });
    if (autoSignIn) signIn(autoCloudLoad);
}

void CloudSaveService::signIn(bool autoCloudLoad) {
    ++generation_;
    signedIn_ = options_.identity.has_value();
    variables_.clear();
    if (signedIn_) {
        engine::Log::info("games sign-in: " + options_.identity->playerId);
        laterInThisSignIn([this] { signedInChanged.emit(true); });
    } else {
        engine::Log::warning("games sign-in failed: this install has no games identity");
        laterInThisSignIn([this] { signInFailed.emit(); });
    }
    // Has to come before the new load starts, which would otherwise be counted and failed with the
    // old ones.
    failLoadsInFlight();
    if (autoCloudLoad) loadFromCloud();
}

void CloudSaveService::signOut() {
    ++generation_;
    signedIn_ = false;
    variables_.clear();
    laterInThisSignIn([this] { signedInChanged.emit(false); });
    failLoadsInFlight();
}

// Queues one failure per open load and brings the count to zero. Plain later() is used because a
// further sign-in must not drop these reports; the late answers then see an old generation and
// leave the count alone.
void CloudSaveService::failLoadsInFlight() {
    // Reported now rather than when their answers come, so the failure always follows the
    // sign-in or sign-out that caused it, however fast the backend was.
    for (; loadsInFlight_ > 0; --loadsInFlight_) later([this] { cloudLoadComplete.emit(false); });
}

// Reading the identity is valid because signedIn_ becomes true only when there is one.
std::string CloudSaveService::playerId() const { return signedIn_ ? options_.identity->playerId : std::string(); }

std::string CloudSaveService::displayName() const {
    return signedIn_ ? options_.identity->displayName : std::string();
}

void CloudSaveService::loadFromCloud() {
    if (!signedIn_ || options_.baseUrl.empty()) {
        later([this] { cloudLoadComplete.emit(false); });
        return;
    }
    const std::string player = playerId();
    const int generation = generation_;
    std::weak_ptr<int> alive = alive_;
    ++loadsInFlight_;
    engine::HttpClient::current().postForm(
        options_.baseUrl + "cloud/load.php", envelopeForm(Json{{"playerId", player}}),
        [this, alive, player, generation](const engine::HttpResult& result) {
            // A superseded load was reported as failed by the sign-in or sign-out after it.
            if (alive.expired() || generation != generation_) return;
            --loadsInFlight_;
            const Json reply = readReply(result);
            if (reply.is_discarded() || !reply.is_object() || !reply.contains("variables") ||
                !reply["variables"].is_object()) {
                engine::Log::warning("cloud load failed: " + (result.ok() ? "unreadable reply" : result.error));
                finishLoad(player, generation, std::nullopt);
                return;
            }
            // Values that are not strings are skipped rather than failing the load.
            std::map<std::string, std::string> loaded;
            for (const auto& [name, value] : reply["variables"].items())
                if (value.is_string()) loaded[name] = value.get<std::string>();
            finishLoad(player, generation, std::move(loaded));
        });
}

void CloudSaveService::finishLoad(const std::string& player, int generation,
                                  std::optional<std::map<std::string, std::string>> loaded) {
    // A sign-out or a new sign-in since the request makes its answer someone else's.
    const bool current = generation == generation_ && signedIn_ && player == playerId();
    // insert() keeps names that exist, so a value written while the load was out wins: a=2 here
    // with a=1 and b=3 stored gives a=2, b=3. Merging comes before the notification so that
    // listeners can read the result.
    if (current && loaded) variables_.insert(loaded->begin(), loaded->end());
    cloudLoadComplete.emit(current && loaded.has_value());
}

std::string CloudSaveService::getString(std::string_view name) const {
    const auto it = variables_.find(name);
    return it == variables_.end() ? std::string() : it->second;
}

void CloudSaveService::setString(std::string_view name, std::string_view value) {
    if (!signedIn_ || !cloudSaving_) return;
    const auto it = variables_.find(name);
    if (it != variables_.end()) {
        it->second = std::string(value);
    } else {
        variables_.emplace(std::string(name), std::string(value));
    }
}

bool CloudSaveService::push() {
    if (!signedIn_ || !cloudSaving_ || options_.baseUrl.empty()) {
        engine::Log::info("cloud push skipped: not signed in");
        return false;
    }
    // One send at a time: two on their way may reach the backend in either order, and an
    // older set of variables stored last would win at the next start's merge.
    if (pushesInFlight_ > 0) {
        // Only a marker is kept, not the variables: three pushes in a row give one send now and
        // one more afterwards, with the variables as they are by then. True means accepted, not
        // stored.
        resendFor_ = generation_;
        return true;
    }
    send();
    return true;
}

void CloudSaveService::send() {
    // The set is copied into the request, so later writes wait for the next push.
    Json variables = Json::object();
    for (const auto& [name, value] : variables_) variables[name] = value;
    ++pushesInFlight_;
    std::weak_ptr<int> alive = alive_;
    engine::HttpClient::current().postForm(
        options_.baseUrl + "cloud/save.php", envelopeForm(Json{{"playerId", playerId()}, {"variables", variables}}),
        [this, alive](const engine::HttpResult& result) {
            if (alive.expired()) return;
            // There is no generation check before this: a send can outlast a sign-out, and the
            // count must fall whatever the answer, or later pushes would keep waiting.
            --pushesInFlight_;
            const Json reply = readReply(result);
            if (reply.is_discarded() || !reply.is_object() || !reply.contains("saved")) {
                engine::Log::warning("cloud push failed: " + (result.ok() ? "unreadable reply" : result.error));
            }
            // Cleared whether or not it is used, since pushesInFlight() counts it. An empty marker
            // equals no generation, and one set under generation 3 is dropped once a sign-out
            // makes it 4.
            const std::optional<int> resend = std::exchange(resendFor_, std::nullopt);
            // The player who asked for it is still the one signed in.
            if (resend == generation_ && signedIn_ && cloudSaving_) send();
        });
}

namespace {
// The variable exists for its initialiser, which registers the function. Running that swaps in a
// service without identity or backend, and the old one's waiting work is dropped.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add(
    "CloudSaveService", [] { CloudSaveService::setCurrent(std::make_unique<CloudSaveService>(CloudSaveService::Options{})); });
}  // namespace

void CloudSaveService::submitScore(std::string_view leaderboard, std::int64_t score, ScoreSubmitted done) {
    if (!signedIn_ || options_.baseUrl.empty()) {
        engine::Log::info("games leaderboard: not signed in; score " + std::to_string(score) + " not submitted");
        // A failure known at once still goes through the queue, so done does not run inside this
        // call. An empty done is allowed.
        later([done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    const Json request{{"playerId", playerId()},
                       {"displayName", displayName()},
                       {"leaderboard", std::string(leaderboard)},
                       {"score", score}};
    // Neither the service nor the generation is captured, so the answer reaches done even after a
    // sign-out, but not once the service is gone.
    std::weak_ptr<int> alive = alive_;
    engine::HttpClient::current().postForm(
        options_.baseUrl + "cloud/submitScore.php", envelopeForm(request),
        [alive, done = std::move(done)](const engine::HttpResult& result) {
            if (alive.expired()) return;
            const Json reply = readReply(result);
            if (reply.is_discarded() || !reply.is_object() || !reply.contains("best") ||
                !reply["best"].is_number_integer()) {
                engine::Log::warning("games score not kept: " + (result.ok() ? "unreadable reply" : result.error));
                if (done) done(std::nullopt);
                return;
            }
            if (done) done(reply["best"].get<std::int64_t>());
        });
}

void CloudSaveService::loadLeaderboard(std::string_view leaderboard, LeaderboardLoaded done) {
    if (options_.baseUrl.empty()) {
        later([done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    Json request{{"leaderboard", std::string(leaderboard)}};
    if (signedIn_) request["playerId"] = playerId();
    std::weak_ptr<int> alive = alive_;
    engine::HttpClient::current().postForm(
        options_.baseUrl + "cloud/scores.php", envelopeForm(request),
        [alive, done = std::move(done)](const engine::HttpResult& result) {
            if (alive.expired()) return;
            const Json reply = readReply(result);
            if (reply.is_discarded() || !reply.is_object() || !reply.contains("scores") || !reply["scores"].is_array()) {
                engine::Log::warning("games leaderboard not loaded: " + (result.ok() ? "unreadable reply" : result.error));
                if (done) done(std::nullopt);
                return;
            }
            Leaderboard board;
            // A malformed line is left out without losing the rest, and the reply's order is kept.
            for (const Json& line : reply["scores"]) {
                if (auto read = readLine(line)) board.lines.push_back(std::move(*read));
            }
            if (reply.contains("me")) board.me = readLine(reply["me"]);
            if (done) done(std::move(board));
        });
}

}  // namespace services
