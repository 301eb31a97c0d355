/*
 * Decides after a passed day whether a random event happens, which one, and what the player's
 * answer does. check() draws the event and hands it to the installed show handler; draw() then
 * fixes the city, rival and amount, and choose() applies the answer. The same Drawn has to go to
 * choose(), so that the effect matches the message shown.
 */
#include "state/random_events.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/stocks.h"

namespace vorn {

JsonNode RandomEvents::json() { return ContentsData::jsonMap()["RandomEvents"]; }

JsonNode RandomEvents::pick(const JsonNode& events, int a) {
    int running = 0;
    for (const JsonNode& event : events) {
        // Weights 2, 3 and 5 give running sums 2, 5 and 10: a = 2 takes the first event, 3 the
        // second and 6 the third. An a above 10 would take none.
        running += event["oddsMultiplier"].i();
        if (running >= a) return event;
    }
    return JsonNode();
}

void RandomEvents::check() {
    if (checkHandler()) {
        checkHandler()();
        return;
    }
    const JsonNode section = json();
    // The comparison is strict: odds of 20 pass for draws 0 to 19, which is 20 in 100. Odds of 0
    // never pass and 100 always do.
    if (!(section["dailyOdds"].n() > static_cast<float>(engine::Random::rangeInclusive(0, 99)))) return;
    const JsonNode events = section["events"];
    int total = 0;
    for (const JsonNode& event : events) total += event["oddsMultiplier"].i();
    const JsonNode event = pick(events, engine::Random::rangeInclusive(0, total));
    if (!event.exists()) return;
    engine::Log::info("random event: " + event["action"].str());
    // Without a handler the event is only logged and has no effect.
    if (showHandler()) showHandler()(event);
}

std::string RandomEvents::rivalChamp(const std::string& city) {
    const JsonNode survey = CurrentGame::getVotes(city, true);
    if (survey.count() == 0) return {};
    // Goes by position, so it relies on the survey listing the strongest party first. When the
    // player's party is the only one, its own tag is returned.
    std::string tag(survey.keyAt(0));
    if (tag == CurrentGame::partyShortName() && survey.count() > 1) tag = std::string(survey.keyAt(1));
    return tag;
}

RandomEvents::Drawn RandomEvents::draw(const JsonNode& event) {
    Drawn drawn;
    const std::vector<std::string> cities = CurrentGame::Map().keys();
    if (!cities.empty()) drawn.city = CurrentGame::Map()[engine::Random::pick(cities)]["name"].str();
    // Needs the city drawn above, since the rival is taken from that city's survey.
    drawn.party = CurrentGame::partyData()[rivalChamp(drawn.city)]["title"].str();
    const std::string action = event["action"].str();
    if (action == "donation") {
        // Drawn once, both ends included, and kept, so the amount in the message is the amount
        // choose() adds.
        drawn.addToBudget = engine::Random::rangeInclusive(event["minBudget"].i(), event["maxBudget"].i());
        drawn.message = Lang::text("DONATION_MESSAGE", {drawn.city, drawn.addToBudget});
    } else if (action == "surveyLeaks") {
        drawn.message = Lang::text("SURVEY_LEAKS_MESSAGE", {drawn.city, drawn.party});
    } else if (action == "quake") {
        drawn.message = Lang::text("QUAKE_MESSAGE", {drawn.city}) + "\n" + Lang::text("QUAKE_MESSAGE_DETAIL");
    } else if (action == "flood") {
        drawn.message = Lang::text("FLOOD_MESSAGE", {drawn.city}) + "\n" + Lang::text("FLOOD_MESSAGE_DETAIL");
    }
    return drawn;
}

bool RandomEvents::choose(const JsonNode& event, const JsonNode& choice, const Drawn& drawn) {
    const std::string action = event["action"].str();
    // Matters for donations and leaks only; any other answer to them closes the dialog without
    // effect.
    const bool accepted = choice["action"].str() == "accept";
    if (action == "donation") {
        if (accepted) Stocks::setBudget(Stocks::budget() + drawn.addToBudget);
        return true;
    }
    if (action == "surveyLeaks") {
        if (accepted) CurrentGame::makeSurvey(drawn.city, nullptr);
        return true;
    }
    if (action == "quake" || action == "flood") {
        if (choice["action"].str() == "help") {
            // Tested before spending, so help that costs too much takes nothing and leaves the
            // dialog open for another choice.
            if (!Stocks::hasEnough(choice)) return false;
            Stocks::spendPrice(choice);
        }
        return true;
    }
    return false;
}

namespace {
// Removes both handlers, which brings the built-in draw back.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("RandomEvents", [] {
    RandomEvents::setShow(nullptr);
    RandomEvents::setCheck(nullptr);
});
}  // namespace

}  // namespace vorn
