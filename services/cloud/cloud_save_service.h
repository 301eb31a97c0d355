#pragma once
// Stand-in for the phone's cloud-save and games sign-in service. The player is this
// install's games identity; the six save variables live on our backend per player
// ("cloud/load.php" and "cloud/save.php", enveloped like every backend request), and so do
// the games leaderboards ("cloud/submitScore.php", "cloud/scores.php": each player's best).
//
// Every notification arrives on the main thread, never inside the call that caused it, and
// each start (initialise, sign in) reports its outcome even when the backend cannot be
// reached, so a caller waiting for the notifications never waits for ever. A sign-in or
// sign-out drops the sign-in notifications still on their way from the one before, and an
// earlier load then reports failure: what arrives is always about the current player.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/cloud/games_identity.h"
#include "services/cloud/notification.h"

namespace engine {
class HttpClient;
}

namespace services {

class CloudSaveService {
public:
    struct ScoreLine {
        std::int64_t rank = 0;  // 1 is the best
        std::string displayName;
        std::int64_t score = 0;
    };
    struct Leaderboard {
        std::vector<ScoreLine> lines;  // best first
        std::optional<ScoreLine> me;   // the signed-in player's own line, when there is one
    };
    // The best score kept for the player, or none when the submission did not arrive.
    using ScoreSubmitted = std::function<void(std::optional<std::int64_t> best)>;
    using LeaderboardLoaded = std::function<void(std::optional<Leaderboard>)>;

    struct Options {
        std::string baseUrl;                    // the backend, ending in "/"
        std::optional<GamesIdentity> identity;  // none: sign-in fails
    };

    explicit CloudSaveService(Options options);
    ~CloudSaveService();
    CloudSaveService(const CloudSaveService&) = delete;
    CloudSaveService& operator=(const CloudSaveService&) = delete;

    // The process-wide service; one without an identity or backend until the app sets one.
    static CloudSaveService& current();
    static void setCurrent(std::unique_ptr<CloudSaveService> service);

    // Reports `initializeComplete`; with `autoSignIn` continues as `signIn(autoCloudLoad)`.
    void initialize(bool cloudSaving, bool autoSignIn, bool autoCloudLoad);
    // Reports `signedInChanged(true)` or `signInFailed`; with `autoCloudLoad` then loads the
    // variables, or reports `cloudLoadComplete(false)` when the sign-in failed.
    void signIn(bool autoCloudLoad);
    // Forgets the player and the variables; reports `signedInChanged(false)`.
    void signOut();
    // Loads the variables; reports `cloudLoadComplete` with the outcome.
    void loadFromCloud();
    // Whether the variables may be written and pushed.
    void setCloudSaving(bool enabled) { cloudSaving_ = enabled; }
    bool cloudSaving() const { return cloudSaving_; }

    bool isSignedIn() const { return signedIn_; }
    // Empty while not signed in.
    std::string playerId() const;
    std::string displayName() const;

    // The empty text when not loaded or never written.
    std::string getString(std::string_view name) const;
    void setString(std::string_view name, std::string_view value);
    // Sends the variables written or loaded so far to the backend now; false (with a log
    // line) when not signed in or cloud saving is off. A failed send is logged.
    bool push();
    // Sends still on their way, counting one asked for while another was.
    int pushesInFlight() const { return pushesInFlight_ + (resendFor_ ? 1 : 0); }

    // The signed-in player's score on a leaderboard; answered later on the main thread, with
    // none (and a log line) when not signed in or the backend did not take it.
    void submitScore(std::string_view leaderboard, std::int64_t score, ScoreSubmitted done);
    // The leaderboard, best first; none when the backend cannot be reached. Signed out, it
    // lists without a line of one's own.
    void loadLeaderboard(std::string_view leaderboard, LeaderboardLoaded done);

    Notification<> initializeComplete;
    Notification<bool> signedInChanged;
    Notification<> signInFailed;
    Notification<bool> cloudLoadComplete;

private:
    void later(std::function<void()> work);
    void laterInThisSignIn(std::function<void()> work);
    void failLoadsInFlight();
    void send();
    void finishLoad(const std::string& player, int generation, std::optional<std::map<std::string, std::string>> loaded);

    Options options_;
    bool cloudSaving_ = false;
    bool signedIn_ = false;
    int generation_ = 0;  // a new one at every sign-in and sign-out
    int pushesInFlight_ = 0;
    // The sign-in a push waits for the one on its way in.
    std::optional<int> resendFor_;
    int loadsInFlight_ = 0;  // of the current sign-in
    std::map<std::string, std::string, std::less<>> variables_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace services
