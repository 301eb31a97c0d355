#include "app/autoplay/autoplay_director.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "campaign/city/city_bot.h"
#include "campaign/map/map_bot.h"
#include "election/election_bot.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/path_input.h"
#include "hq/building/hq_bot.h"
#include "hq/garage/garage_bot.h"
#include "minigames/board/board_bot.h"
#include "minigames/law/law_bot.h"
#include "minigames/penalty/penalty_bot.h"
#include "minigames/rally/miting_bot.h"
#include "minigames/road/road_bot.h"
#include "minigames/tv/tv_bot.h"
#include "party/customize/customize_bot.h"
#include "party/menu/menu_bot.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/scene_names.h"

namespace vorn {
namespace {

using engine::GameObject;

bool gameRunning() { return CurrentGame::json().HasField("parties"); }

bool isRoad(const std::string& scene) { return scene.rfind("Road", 0) == 0 && scene.size() > 4; }

bool isMiniGame(const std::string& scene) {
    return scene == SceneNames::kMeeting || scene == SceneNames::kPenalty || scene == SceneNames::kTV ||
           scene == SceneNames::kLaw || scene == SceneNames::kBoard || isRoad(scene);
}

// A period's end settles on the headquarters: the count done, the score sent, the balcony over.
constexpr float kSettleSeconds = 1.0f;
// How long a plan for the headquarters may take before the next one is made.
constexpr float kReplanSeconds = 8.0f;
// How long the backend's leaderboard may take to answer.
constexpr float kLeaderboardSeconds = 10.0f;
// A day of play takes a few screens; this many stuck bounds without a passed day is a loop.
constexpr float kDayBoundFactor = 5.0f;

}  // namespace

AutoplayDirector* AutoplayDirector::install(const AutoplayOptions& options, Game game, std::ostream& out) {
    GameObject* root = GameObject::create("AutoplayDirector");
    root->dontDestroyOnLoad();
    auto* director = root->addComponent<AutoplayDirector>();
    director->options_ = options;
    director->game_ = game;
    director->input_ = &engine::Input::useScript();
    director->trace_ = std::make_unique<AutoplayTrace>(out);
    director->hand_ = std::make_unique<DialogHand>(*director->input_, options.skill);
    return director;
}

double AutoplayDirector::residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void AutoplayDirector::update() {
    if (outcome_ != Outcome::Running) return;
    const std::string& scene = engine::SceneManager::activeSceneName();
    if (!host_ || scene != scene_) enter(scene);
    for (const AutoplayTrace::Action& action : trace_->flushActions(scene_)) {
        strategy_.noteAction(action);
    }
    if (scene_ == SceneNames::kHQ) driveHq();
    if (scene_ == SceneNames::kMap) driveMap();
    if (scene_ == SceneNames::kCity) driveCity();
    hand_->update(!botAnswersItsDialogs());
    watchPeriods();
    watchProgress();
}

void AutoplayDirector::enter(const std::string& scene) {
    scene_ = scene;
    host_ = GameObject::create("AutoplayBots");
    hqBot_ = {};
    garageBot_ = {};
    mapBot_ = {};
    cityBot_ = {};
    lastDay_ = -1;
    leaveWait_ = 0.0f;
    trace_->scene(scene);
    if (isMiniGame(scene) && ++triesToday_ <= kTriesPerDay) sameDay_ = 0.0f;
    engine::ScriptedInput& input = *input_;
    const float skill = options_.skill;
    GameObject& host = *host_;
    const bool menus = scene == SceneNames::kMainMenu || scene == SceneNames::kPrepareStart || scene == SceneNames::kCustomize;
    if (!menus && !gameAnnounced_ && gameRunning()) {
        // Past the menus the game in memory is the run's own: which one is said once.
        gameAnnounced_ = true;
        trace_->game(game_ == Game::Continued);
        engine::Log::info(std::string("autoplay: ") + (game_ == Game::Continued ? "continues" : "plays a new") +
                          " game in save slot " + std::to_string(CurrentGame::gameIdDB()));
    }
    if (scene == SceneNames::kMainMenu || scene == SceneNames::kPrepareStart) {
        // The run's first visit starts its new game; coming back to one, the bot picks it
        // from the slot list.
        MenuBot* bot = MenuBot::attach(skill, &input, true);
        bot->newGame = game_ == Game::NewOnMenu && !gameAnnounced_;
    } else if (scene == SceneNames::kCustomize) {
        host.addComponent<CustomizeBot>(input, skill, options_.party);
    } else if (scene == SceneNames::kHQ) {
        hqBot_ = host.addComponent<HqBot>(input, skill);
        hqBot_->setGoal(HqBot::Goal::Wait);
        // Election night starts over the headquarters.
        host.addComponent<ElectionBot>(input, skill);
    } else if (scene == SceneNames::kElectionProcess) {
        host.addComponent<ElectionBot>(input, skill);
    } else if (scene == SceneNames::kBoard) {
        host.addComponent<BoardBot>(input, skill);
    } else if (scene == SceneNames::kMeeting) {
        host.addComponent<MitingBot>(input, skill);
    } else if (scene == SceneNames::kTV) {
        host.addComponent<TvBot>(input, skill);
    } else if (scene == SceneNames::kLaw) {
        host.addComponent<LawBot>(input, skill);
    } else if (scene == SceneNames::kPenalty) {
        host.addComponent<PenaltyBot>(input, skill);
    } else if (isRoad(scene)) {
        host.addComponent<RoadBot>(input, skill);
    }
    // The map and the city get their bot from the plan once the screen has settled.
}

bool AutoplayDirector::botAnswersItsDialogs() const {
    if (scene_ == SceneNames::kMainMenu || scene_ == SceneNames::kPrepareStart || scene_ == SceneNames::kCustomize ||
        scene_ == SceneNames::kElectionProcess || scene_ == SceneNames::kHQ)
        return true;
    if (scene_ == SceneNames::kMap) return mapBot_ && !mapBot_->done();
    if (scene_ == SceneNames::kCity) return cityBot_ && !cityBot_->done();
    // The mini-games' bots leave their start messages and their finish to the caller.
    return false;
}

void AutoplayDirector::driveHq() {
    HqBot* bot = hqBot_.get();
    if (!bot || !gameRunning()) return;
    const std::string dialog = DialogHand::topDialog();
    const int day = Calendar::daysLeft();
    const bool election = GameObject::find("ElectionDay") != nullptr || ElectionDay::state() != ElectionStates::NONE;
    if (lookingAtLeaderboard_) {
        bot->setGoal(HqBot::Goal::Leaderboard);
        return;
    }
    // A period that has just ended is looked back on before anything new is planned.
    const bool ended = startPeriod_ >= 0 && Calendar::electionPeriod() - startPeriod_ > periodsPlayed_;
    if (election || day <= 0 || ended) {
        bot->setGoal(HqBot::Goal::Wait);
        lastDay_ = -1;
        return;
    }
    // A new plan on arrival and after each passed day; a plan that has led nowhere for a
    // while (refused by a message, say) gives way to the next.
    if (!dialog.empty()) {
        leaveWait_ = 0.0f;
        return;
    }
    if (GarageBot* garage = garageBot_.get()) {
        // The garage's own bot has the pointer until it is back in the headquarters.
        if (!garage->done()) return;
        garage->gameObject().destroy();
        garageBot_ = {};
        lastDay_ = -1;
    }
    leaveWait_ += engine::Time::unscaledDeltaTime();
    const bool built = bot->goal() == HqBot::Goal::BuildRoom && CurrentGame::getRoomCount(strategy_.roomToBuild()) > 0;
    if (lastDay_ != day || leaveWait_ > kReplanSeconds || built) {
        lastDay_ = day;
        leaveWait_ = 0.0f;
        if (const auto part = strategy_.nextGarageBuy()) {
            bot->setGoal(HqBot::Goal::Wait);
            GameObject* holder = GameObject::create("GarageBot", host_.get());
            garageBot_ = holder->addComponent<GarageBot>(*input_, options_.skill, std::vector<std::string>{part->var},
                                                         AutoplayStrategy::reserve());
            engine::Log::info("autoplay: to the garage for " + part->var);
            return;
        }
        const HqBot::Goal goal = strategy_.nextAtHq();
        engine::Log::info("autoplay: headquarters goal " + std::to_string(static_cast<int>(goal)) + " on day " +
                          std::to_string(Calendar::currentDay()));
        if (goal == HqBot::Goal::BuildRoom) bot->setRoomKind(strategy_.roomToBuild());
        bot->setGoal(goal);
    }
}

void AutoplayDirector::driveMap() {
    if (!gameRunning() || !DialogHand::topDialog().empty()) return;
    MapBot* bot = mapBot_.get();
    if (bot && !bot->done()) return;
    // The last step is over (or this is the arrival): a breath, then the next one.
    leaveWait_ += engine::Time::unscaledDeltaTime();
    if (leaveWait_ < 0.3f) return;
    leaveWait_ = 0.0f;
    if (bot) bot->gameObject().destroy();
    const MapPlan plan = strategy_.nextOnMap();
    engine::Log::info("autoplay: map step " + std::to_string(static_cast<int>(plan.action)) + " in " + plan.city);
    GameObject* holder = GameObject::create("MapBot", host_.get());
    mapBot_ = holder->addComponent<MapBot>(*input_, options_.skill, plan.city, plan.action);
}

void AutoplayDirector::driveCity() {
    if (!cityBot_) {
        if (host_) {
            cityBot_ = host_->addComponent<CityBot>(*input_, options_.skill);
            cityBot_->setPlan(strategy_.cityPlan());
        }
        return;
    }
    if (!cityBot_->done() || !DialogHand::topDialog().empty()) return;
    // Built (or nothing to build): back to the map, as a player taps Back.
    leaveWait_ += engine::Time::unscaledDeltaTime();
    if (leaveWait_ < 0.8f) return;
    leaveWait_ = 0.0f;
    if (GameObject* back = GameObject::find("Canvas/backButton")) {
        input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(*back));
    }
}

void AutoplayDirector::watchPeriods() {
    if (!gameRunning() || scene_ != SceneNames::kHQ) return;
    if (lookingAtLeaderboard_) return readLeaderboard();
    const int period = Calendar::electionPeriod();
    if (startPeriod_ < 0) startPeriod_ = period;
    if (period - startPeriod_ <= periodsPlayed_) return;
    if (ElectionDay::state() != ElectionStates::NONE || !DialogHand::topDialog().empty() ||
        GameObject::find("ElectionDay")) {
        settled_ = 0.0f;
        return;
    }
    settled_ += engine::Time::unscaledDeltaTime();
    if (settled_ < kSettleSeconds) return;
    settled_ = 0.0f;
    lookingAtLeaderboard_ = true;
    leaderboardWait_ = 0.0f;
}

void AutoplayDirector::readLeaderboard() {
    leaderboardWait_ += engine::Time::unscaledDeltaTime();
    GameObject* dialog = GameObject::find("Canvas/LeaderboardDialog");
    const auto text = [](const char* path) {
        GameObject* object = GameObject::find(path);
        auto* label = object ? object->getComponent<engine::Text>() : nullptr;
        return label ? std::string(label->text()) : std::string();
    };
    const std::string rank = text("Canvas/LeaderboardDialog/insideBgr/myItem/rankText");
    const bool unranked = !GameObject::find("Canvas/LeaderboardDialog/insideBgr/myItem") &&
                          GameObject::find("Canvas/LeaderboardDialog/insideBgr/dontHaveScoreYetObject");
    const bool shown = dialog && (!rank.empty() || unranked);
    // The reply fills the dialog as it opens; a player reads it for a moment.
    if (!shown && leaderboardWait_ < kLeaderboardSeconds) return;
    if (shown && leaderboardWait_ < kSettleSeconds) return;
    trace_->leaderboard(rank,
                        text("Canvas/LeaderboardDialog/insideBgr/myItem/nameText"),
                        text("Canvas/LeaderboardDialog/insideBgr/myItem/scoreText"));
    if (GameObject* close = GameObject::find("Canvas/LeaderboardDialog/insideBgr/closeButton")) {
        input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(*close));
    }
    lookingAtLeaderboard_ = false;
    if (hqBot_) hqBot_->setGoal(HqBot::Goal::Wait);
    ++periodsPlayed_;
    trace_->period(periodsPlayed_, residentMegabytes());
    if (periodsPlayed_ >= options_.periods) outcome_ = Outcome::Finished;
}

void AutoplayDirector::watchProgress() {
    // Anything a player would call progress: another screen, another dialog, another day, money spent or earned, an
    // action settled.
    std::ostringstream now;
    now << scene_ << '|' << static_cast<const void*>(host_.get()) << '|' << DialogHand::topDialog() << '|'
        << trace_->actionsSeen();
    if (gameRunning()) now << '|' << Calendar::daysLeft() << '|' << CurrentGame::budget();
    const float step = engine::Time::unscaledDeltaTime();
    // Going round in circles is no progress either: the calendar must move within a longer
    // bound, which each new try at a mini-game restarts up to kTriesPerDay times a day.
    const int day = gameRunning() ? Calendar::daysLeft() : -1;
    if (day != dayOfProgress_) {
        dayOfProgress_ = day;
        sameDay_ = 0.0f;
        triesToday_ = 0;
    }
    sameDay_ += step;
    const bool circling = day >= 0 && sameDay_ >= kDayBoundFactor * options_.stuckSeconds;
    if (now.str() != progress_ && !circling) {
        progress_ = now.str();
        still_ = 0.0f;
        return;
    }
    still_ += step;
    if (still_ < options_.stuckSeconds && !circling) return;
    outcome_ = Outcome::Stuck;
    stuckScene_ = scene_;
    const float seconds = circling ? sameDay_ : still_;
    stuckReason_ = std::string(circling ? "no day passed" : "no progress") + " for " +
                   std::to_string(static_cast<int>(seconds)) + " s";
    if (circling && triesToday_ > kTriesPerDay) stuckReason_ += " and " + std::to_string(triesToday_) + " mini-games held";
    const std::string dialog = DialogHand::topDialog();
    trace_->stuck(scene_, dialog, seconds);
    std::string waiting;
    if (HqBot* bot = hqBot_.get()) {
        waiting = "; the headquarters bot's goal " + std::to_string(static_cast<int>(bot->goal())) + ", next tap \"" +
                  bot->nextTap() + "\"";
    }
    engine::Log::error("autoplay: " + stuckReason_ + " on " + scene_ + (dialog.empty() ? "" : " (" + dialog + " open)") +
                       waiting);
}

}  // namespace vorn
