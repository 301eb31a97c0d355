#pragma once
// The whole-game bot: lives across scene loads, puts each screen's own bot on the screen it
// enters (with a plan from `AutoplayStrategy` on the headquarters and the map), answers what
// the bots leave to their caller (`DialogHand`), writes the trace (`AutoplayTrace`), ends
// after the asked number of election periods, and gives up on a screen where nothing moves
// for a bounded time. All input goes through the scripted pointer, as a player's would.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/autoplay/autoplay_strategy.h"
#include "app/autoplay/autoplay_trace.h"
#include "app/autoplay/dialog_hand.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
class ScriptedInput;
}  // namespace engine

namespace vorn {

class CityBot;
class GarageBot;
class HqBot;
class MapBot;

class AutoplayDirector : public engine::Component {
public:
    enum class Outcome { Running, Finished, Stuck };
    // A mini-game held again on the same day (the first board until it is won) is a new try,
    // not a loop, this many times a day; past that only a passed day counts.
    static constexpr int kTriesPerDay = 20;

    // Which game the run plays: a new one started from the main menu, the data folder's
    // running one continued from the slot list, or the one `--new-game` has just started.
    enum class Game { NewOnMenu, Continued, Given };

    // On an object that outlives scene loads; the scripted input becomes the game's input.
    static AutoplayDirector* install(const AutoplayOptions& options, Game game, std::ostream& out);

    Outcome outcome() const { return outcome_; }
    // The screen on which nothing moved, for a stuck run.
    const std::string& stuckScene() const { return stuckScene_; }
    // What was seen there: "no progress for 120 s" or "no day passed for 600 s".
    const std::string& stuckReason() const { return stuckReason_; }
    int periodsPlayed() const { return periodsPlayed_; }

    // Resident memory of this process in megabytes (0 where it cannot be read).
    static double residentMegabytes();

protected:
    void update() override;

private:
    void enter(const std::string& scene);
    void driveHq();
    void driveMap();
    void driveCity();
    void watchPeriods();
    // After a period: the leaderboard looked at, our line written down, the dialog closed.
    void readLeaderboard();
    void watchProgress();
    bool botAnswersItsDialogs() const;

    AutoplayOptions options_;
    Game game_ = Game::NewOnMenu;
    bool gameAnnounced_ = false;
    engine::ScriptedInput* input_ = nullptr;
    std::unique_ptr<AutoplayTrace> trace_;
    std::unique_ptr<DialogHand> hand_;
    AutoplayStrategy strategy_;
    Outcome outcome_ = Outcome::Running;
    std::string stuckScene_;
    std::string stuckReason_;

    std::string scene_;
    engine::Handle<engine::GameObject> host_;  // this scene's bots: gone once another scene is in
    engine::Handle<HqBot> hqBot_;
    engine::Handle<GarageBot> garageBot_;  // down in the garage for a purchase
    engine::Handle<MapBot> mapBot_;
    engine::Handle<CityBot> cityBot_;
    int lastDay_ = -1;
    float leaveWait_ = 0.0f;

    int startPeriod_ = -1;
    int periodsPlayed_ = 0;
    float settled_ = 0.0f;
    bool lookingAtLeaderboard_ = false;
    float leaderboardWait_ = 0.0f;

    std::string progress_;
    float still_ = 0.0f;
    int dayOfProgress_ = -2;
    float sameDay_ = 0.0f;
    int triesToday_ = 0;
};

}  // namespace vorn
