/*
 * Builds the finance overview from the current game and carries out the extra tax and the gold
 * conversion. The overview takes salaries first and buildings second, each adding to the sums
 * while it appends lines. The extra tax keeps its counters in CurrentGame, while a gold conversion
 * holds a pending amount that touches the stocks only when it is converted.
 */
#include "state/finance.h"

#include <map>
#include <utility>

#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/rule_hooks.h"
#include "state/stocks.h"

namespace vorn {

namespace {

void addSalaries(FinanceOverview& overview) {
    for (const JsonNode& kind : ContentsData::HQ()["buildings"]) {
        if (!kind.HasField("salary")) continue;
        const int rooms = CurrentGame::getRoomCount(kind["prefab"].str());
        if (rooms == 0) continue;
        // Expenses are kept negative: 3 rooms at a salary of 2 give -6, in the line as in the sum.
        const int sum = -rooms * kind["salary"].i();
        overview.expenses.push_back({Lang::text(kind["name"].str()), rooms, sum});
        overview.outHqSum += sum;
    }
}

void addBuildings(FinanceOverview& overview) {
    const JsonNode effects = ContentsData::jsonMap()["cityItemsEffects"];
    // (name, level) → which list and where in it.
    std::map<std::pair<std::string, int>, std::pair<bool, std::size_t>> lines;
    for (const auto& city : CurrentGame::Map().keys()) {
        for (const JsonNode& item : CurrentGame::Map()[city]["items"]) {
            const std::string name = item["name"].str();
            const int level = item["level"].i();
            const int value = effects[name]["budget"][level].i();
            // Items of the same name and level share a line across cities: two worth 5 each end as
            // count 2 and sum 10.
            auto found = lines.find({name, level});
            if (found == lines.end()) {
                const bool expense = value < 0;
                std::vector<FinanceLine>& list = expense ? overview.expenses : overview.income;
                std::string title = Lang::text(item["title"].str());
                if (level != 0) title += " " + Lang::text("LEVEL") + " " + std::to_string(level);
                list.push_back({title, 0, 0});
                // An index is stored because a later push_back may move the list's elements, which
                // would leave a pointer dangling.
                found = lines.emplace(std::make_pair(name, level), std::make_pair(expense, list.size() - 1)).first;
            }
            FinanceLine& line = (found->second.first ? overview.expenses : overview.income)[found->second.second];
            line.count += 1;
            line.sum += value;
            // The office counts towards the headquarters whatever its value. A value of 0 goes to
            // the expense sum below, where it changes nothing, though its line stands under
            // income.
            if (name == "office") {
                overview.inHqSum += value;
            } else if (value < 1) {
                overview.outBuildingSum += value;
            } else {
                overview.inBuildingSum += value;
            }
        }
    }
}

}  // namespace

FinanceOverview FinanceOverview::build() {
    FinanceOverview overview;
    addSalaries(overview);
    addBuildings(overview);
    return overview;
}

// Negative numbers bring their own sign and zero gets none: 5 gives "+5", 0 gives "0", -3 gives
// "-3".
std::string signedAmount(int amount) { return amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount); }

std::string countedTitle(const std::string& title, int count) {
    return count == 0 ? title : title + " (" + std::to_string(count) + ")";
}

// The first reason that applies is returned, so a player who is not the ruler never hears about
// the limits.
std::optional<ExtraTax::Refusal> ExtraTax::refusal() {
    if (!CurrentGame::iAmTheRuler()) return Refusal{"MUST_BE_RULER", {}};
    const int limit = ContentsData::commonParams()["maxExtraTaxPerOnePeriod"].i();
    if (CurrentGame::extraTaxThisPeriod() >= limit) {
        return Refusal{"EXTRA_TAX_PERIOD_LIMIT_MESSAGE", {std::to_string(limit)}};
    }
    if (CurrentGame::extraTaxThisDay() != 0) return Refusal{"EXTRA_TAXDAY_LIMIT_MESSAGE", {}};
    return std::nullopt;
}

float ExtraTax::voteEffect(int taxesThisPeriod) {
    const JsonNode params = ContentsData::commonParams();
    return params["extraTaxVotesEffect"].n() * static_cast<float>(taxesThisPeriod + 1) *
           params["extraTaxVotesEffectMultiplier"].n();
}

// Does not ask refusal() itself, so the caller has to do so first.
void ExtraTax::apply() {
    Stocks::setBudget(Stocks::budget() + ContentsData::commonParams()["extraTax"].i());
    CurrentGame::setExtraTaxThisDay(CurrentGame::extraTaxThisDay() + 1);
    CurrentGame::setExtraTaxThisPeriod(CurrentGame::extraTaxThisPeriod() + 1);
    // A loss scales with the share held, not with the room above it: at an effect of 5, a city
    // where the party has 40 loses 2 points.
    CurrentGame::AddVotes(-100.0f, voteEffect(CurrentGame::extraTaxThisPeriod()));
}

int GoldConversion::budget() const { return gold_ * ContentsData::commonParams()["budgetForGold"].i(); }

void GoldConversion::increase() {
    if (gold_ < Stocks::gold()) ++gold_;
}

void GoldConversion::decrease() {
    if (gold_ > 0) --gold_;
}

void GoldConversion::convert() {
    if (!canConvert()) return;
    // Both amounts are taken before anything changes, since budget() is worked out from gold_,
    // which ends at 0 so that the same gold is not converted again.
    const int amount = gold_;
    const int bought = budget();
    Stocks::setGold(Stocks::gold() - amount);
    Stocks::setBudget(Stocks::budget() + bought);
    if (RuleReports* analytics = RuleHooks::reports()) analytics->logConvertGoldToBudget(amount);
    gold_ = 0;
}

}  // namespace vorn
