/*
 * Turns the game's analytics events into JSON lines on a stream. While a trace lives, its sink
 * translates each recorded event and queues the ones that settle an action; flushActions empties
 * that queue in order, prints a line for each and hands the actions back. Day, budget and national
 * share are read when a line is printed, not when the event was recorded, so a caller has to flush
 * soon after an action for them to match it. The other kinds of line skip the queue and are
 * printed at once.
 */
#include "app/autoplay/autoplay_trace.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/map/map.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/event_sink.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/stocks.h"

namespace vorn {

// The queue between the analytics service, which calls write, and flushActions, which empties it.
// It has no lock, so both must happen on the same thread.
class AutoplayTrace::Sink : public services::EventSink {
public:
    void write(const services::RecordedEvent& event) override {
        if (auto action = actionOf(event)) pending.push_back(std::move(*action));
    }
    std::deque<Action> pending;
};

namespace {

// The mini-games' analytics words and the actions they settle.
const std::pair<std::string_view, std::string_view> kMiniGames[] = {
    {"minigame_meeting_", "meeting"}, {"minigame_penalty_", "penalty"}, {"minigame_travel_", "road"},
    {"minigame_tv_", "tv"},           {"minigame_kanun_", "law"},       {"minigame_tokmak_", "board"},
};

// Whole event names, compared for equality, unlike the prefixes above. Several names may share a
// kind: the three garage_add_ events all settle as "convoy".
const std::pair<std::string_view, std::string_view> kPurchases[] = {
    {"anket", "survey"},           {"anket_tr", "nationalSurvey"},   {"city_build_il_merkezi", "office"},
    {"city_build_kamu", "build"},  {"city_news_kamu", "announce"},   {"city_action_kamu", "buildingAction"},
    {"city_upgrade_kamu", "upgrade"}, {"city_delete_kamu", "demolish"}, {"day_skip", "passDay"},
    {"select_politics", "politics"}, {"hq_add_floor", "addFloor"},   {"balkon_complete", "balcony"},
    {"hq_add_room", "room"},         {"garage_buy_song", "song"},      {"garage_add_bus", "convoy"},
    {"garage_add_police", "convoy"}, {"garage_add_guard", "convoy"},
};

std::string textParam(const services::RecordedEvent& event, const char* name) {
    const services::ParamValue* value = event.param(name);
    if (!value) return {};
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    return {};
}

// Takes a float or an int parameter; a missing one, or a number sent as text, gives none rather
// than 0.
std::optional<float> numberParam(const services::RecordedEvent& event, const char* name) {
    const services::ParamValue* value = event.param(name);
    if (!value) return std::nullopt;
    if (const auto* f = std::get_if<float>(value)) return *f;
    if (const auto* i = std::get_if<int>(value)) return static_cast<float>(*i);
    return std::nullopt;
}

// Two decimals are what the screens show; the rest is float noise.
double rounded(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

// Guards the reads of day, budget and share: without a loaded game those fields are written as
// null.
bool gameRunning() { return CurrentGame::json().HasField("parties"); }

}  // namespace

// Mini-games are tried first, then the election, then purchases, and the first match decides.
// "minigame_tv_success" with a score of 75 gives kind "tv" and success 75.
std::optional<AutoplayTrace::Action> AutoplayTrace::actionOf(const services::RecordedEvent& event) {
    const std::string_view name = event.name;
    for (const auto& [prefix, kind] : kMiniGames) {
        if (!name.starts_with(prefix)) continue;
        // What follows the prefix is the outcome: "minigame_penalty_fail" leaves "fail", which
        // settles the action just as a success does and keeps its score.
        const std::string_view rest = name.substr(prefix.size());
        // Retries and hints are not settlements.
        if (rest != "success" && rest != "fail") return std::nullopt;
        return Action{std::string(kind), textParam(event, "city"), "", numberParam(event, "score"), std::nullopt};
    }
    if (name == "election_complete") {
        const auto rank = numberParam(event, "rank");
        // An election without a rank is still reported, with the place left empty.
        return Action{"election", "", "", std::nullopt, rank ? std::optional<int>(static_cast<int>(*rank)) : std::nullopt};
    }
    // What was built or bought, where the event names it.
    std::string item = textParam(event, "building");
    // "building" wins when an event carries both parameters.
    if (item.empty()) item = textParam(event, "var");
    // A prefix match, so the tail of the name is dropped; the part is known only from the
    // parameters read above.
    if (name.starts_with("garage_bus_buy_")) return Action{"garage", "", item, std::nullopt, std::nullopt};
    for (const auto& [event_name, kind] : kPurchases) {
        if (name != event_name) continue;
        std::string city = textParam(event, "city");
        // The selected city can change before the next flush, so it is read now, while the event
        // is being recorded. A national survey keeps its city empty.
        if (city.empty() && kind == "survey") city = Map::selectedCity;
        return Action{std::string(kind), city, item, std::nullopt, std::nullopt};
    }
    return std::nullopt;
}

// The stream is kept by reference and must outlive the trace.
AutoplayTrace::AutoplayTrace(std::ostream& out) : out_(out), sink_(std::make_shared<Sink>()) {
    services::AnalyticsService::addSink(sink_);
}

AutoplayTrace::~AutoplayTrace() { services::AnalyticsService::removeSink(sink_); }

void AutoplayTrace::scene(const std::string& name) { line("scene", name, nullptr); }

// Reads the game without the gameRunning check, so a game must be loaded before this is called.
void AutoplayTrace::game(bool continued) {
    nlohmann::ordered_json row;
    row["event"] = "game";
    row["slot"] = CurrentGame::gameIdDB();
    row["continued"] = continued;
    row["party"] = CurrentGame::partyShortName();
    row["period"] = Calendar::electionPeriod();
    row["day"] = Calendar::currentDay();
    // endl flushes each row, so the lines already printed survive a run that is killed.
    out_ << row.dump() << std::endl;
}

void AutoplayTrace::period(int played, double memoryMB) {
    nlohmann::ordered_json row;
    row["event"] = "period";
    row["period"] = played;
    // One decimal is kept: 512.34 becomes 512.3.
    row["memoryMB"] = std::round(memoryMB * 10.0) / 10.0;
    out_ << row.dump() << std::endl;
}

void AutoplayTrace::leaderboard(const std::string& rank, const std::string& name, const std::string& score) {
    // An empty text becomes null, so an unranked player gives three nulls instead of empty
    // strings.
    const auto textOrNull = [](const std::string& text) { return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text); };
    nlohmann::ordered_json row;
    row["event"] = "leaderboard";
    row["period"] = gameRunning() ? nlohmann::json(Calendar::electionPeriod()) : nlohmann::json(nullptr);
    row["rank"] = textOrNull(rank);
    row["name"] = textOrNull(name);
    row["score"] = textOrNull(score);
    out_ << row.dump() << std::endl;
}

void AutoplayTrace::stuck(const std::string& scene, const std::string& dialog, float seconds) {
    nlohmann::ordered_json row;
    row["event"] = "stuck";
    row["scene"] = scene;
    row["dialog"] = dialog.empty() ? nlohmann::json(nullptr) : nlohmann::json(dialog);
    row["seconds"] = seconds;
    out_ << row.dump() << std::endl;
}

std::vector<AutoplayTrace::Action> AutoplayTrace::flushActions(const std::string& scene) {
    std::vector<Action> settled;
    while (!sink_->pending.empty()) {
        // The action is moved out before its queue slot is popped, and the line is then printed
        // from its new place in `settled`. That pointer is used just for the call, so later growth
        // of the vector does no harm.
        settled.push_back(std::move(sink_->pending.front()));
        sink_->pending.pop_front();
        ++actionsSeen_;
        line("action", scene, &settled.back());
    }
    return settled;
}

// Prints both scene and action lines; a null `action` makes a scene line. Fields without a value
// stay in the row as null, except rank and item, which are left out, so a reader must not expect
// those two keys. Gold is written even when no game is running.
void AutoplayTrace::line(const char* event, const std::string& scene, const Action* action) {
    nlohmann::ordered_json row;
    row["event"] = event;
    const bool running = gameRunning();
    row["period"] = running ? nlohmann::json(Calendar::electionPeriod()) : nlohmann::json(nullptr);
    row["day"] = running ? nlohmann::json(Calendar::currentDay()) : nlohmann::json(nullptr);
    row["scene"] = scene;
    row["action"] = action ? nlohmann::json(action->kind) : nlohmann::json(nullptr);
    row["city"] = action && !action->city.empty() ? nlohmann::json(action->city) : nlohmann::json(nullptr);
    row["success"] = action && action->success ? nlohmann::json(rounded(*action->success)) : nlohmann::json(nullptr);
    if (action && action->rank) row["rank"] = *action->rank;
    if (action && !action->item.empty()) row["item"] = action->item;
    row["budget"] = running ? nlohmann::json(CurrentGame::budget()) : nlohmann::json(nullptr);
    row["gold"] = Stocks::gold();
    row["nationalShare"] = running
                               ? nlohmann::json(rounded(CurrentGame::parties()["votes"][CurrentGame::partyShortName()].n()))
                               : nlohmann::json(nullptr);
    out_ << row.dump() << std::endl;
}

}  // namespace vorn
