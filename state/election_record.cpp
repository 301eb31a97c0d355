/*
 * Keeps the latest election as one node in the game document and moves it through its stages:
 * prepare() writes period and id, record() adds winner and balcony, and balconyDone() clears the
 * balcony flag. The result counts as current only while its period equals the calendar's, so
 * starting the next period retires it without touching the node. restoreBalcony() then reads it
 * one period later.
 */
#include "state/election_record.h"

#include <cstdio>
#include <ctime>

#include "base/json_node.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/permanent.h"
#include "state/rule_hooks.h"

namespace vorn {

namespace {

constexpr const char* kElection = "election";
constexpr const char* kCountedIds = "countedElections";

JsonNode election() { return CurrentGame::json().SetGetField(kElection); }

bool ofThisPeriod(const JsonNode& node) {
    return node.HasField("period") && node["period"].i() == Calendar::electionPeriod();
}

std::string newId() {
    char text[40];
    // The random part keeps two ids made in the same second apart; 16 hex digits, a dash and 8
    // more fit the buffer.
    std::snprintf(text, sizeof text, "%llx-%08x", static_cast<unsigned long long>(std::time(nullptr)),
                  engine::Random::nextBits());
    return text;
}

}  // namespace

std::string ElectionRecord::prepare() {
    JsonNode node = election();
    if (ofThisPeriod(node) && node.HasField("id")) return node["id"].str();
    // A node from an earlier period still holds its winner, which would make the new period look
    // counted as soon as the period number is written.
    node.clear();
    node["period"] = Calendar::electionPeriod();
    node["id"] = newId();
    // Saved before the count touches the profile, so a restart finds the same id.
    RuleHooks::save();
    return node["id"].str();
}

bool ElectionRecord::counted() {
    const JsonNode node = election();
    return ofThisPeriod(node) && node.HasField("winner");
}

std::string ElectionRecord::winner() { return counted() ? election()["winner"].str() : std::string(); }

void ElectionRecord::record(std::string_view winnerParty) {
    if (counted()) {
        engine::Log::info("election of period " + std::to_string(Calendar::electionPeriod()) + " already counted");
        return;
    }
    const std::string id = prepare();
    const bool won = !winnerParty.empty() && winnerParty == CurrentGame::partyShortName();
    CurrentGame::setIAmTheRuler(won);
    if (won) {
        JsonNode ids = Permanent::json().SetGetField(kCountedIds, JsonNode::array());
        // The id is already here when a run stopped after the profile was written but before the
        // result was saved; the win is then not added twice, yet the result below is still
        // completed.
        if (ids.containsAtList(std::string_view(id))) {
            engine::Log::info("election " + id + " already in the profile");
        } else {
            // The id goes into the profile with the win, in the one write addElection saves.
            ids.add(id);
            Permanent::addElection(CurrentGame::partyShortName());
        }
    }
    JsonNode node = election();
    node["winner"] = winnerParty;
    node["balcony"] = won;
    CurrentGame::makeSurvey();
    RuleHooks::save();
}

void ElectionRecord::restoreBalcony() {
    if (ElectionDay::state() != ElectionStates::NONE) return;
    // A win in period 3 is owed its balcony only while the calendar stands at 4.
    const JsonNode node = election();
    // Only once the next period has begun: before that the count itself is still to be shown.
    if (!node.HasField("period") || node["period"].i() + 1 != Calendar::electionPeriod()) return;
    if (node["balcony"].b()) ElectionDay::state() = ElectionStates::BALCONY;
}

void ElectionRecord::balconyDone() {
    JsonNode node = election();
    if (!node["balcony"].b()) return;
    node["balcony"] = false;
    RuleHooks::save();
}

}  // namespace vorn
