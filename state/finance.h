#pragma once
// What the finance overview shows and the money actions it offers: the daily income and
// expense lines, the extra tax with its limits and growing vote cost, and the conversion of
// gold into budget.
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct FinanceLine {
    std::string title;  // translated
    int count = 0;
    int sum = 0;
};

struct FinanceOverview {
    std::vector<FinanceLine> income;
    std::vector<FinanceLine> expenses;
    int inHqSum = 0;
    int inBuildingSum = 0;
    int outHqSum = 0;
    int outBuildingSum = 0;
    int inSum() const { return inHqSum + inBuildingSum; }
    int outSum() const { return outHqSum + outBuildingSum; }

    // Salaries per room kind, then every built building of every city (also those that
    // pay only while ruling), one line per building name and level.
    static FinanceOverview build();
};

// "+" before a positive amount, the plain number (with its sign) otherwise.
std::string signedAmount(int amount);
// The title alone for count 0, else "title (count)".
std::string countedTitle(const std::string& title, int count);

class ExtraTax {
public:
    struct Refusal {
        std::string key;
        std::vector<std::string> args;
    };
    // Why an extra tax cannot be raised now, in the order the rules test it; none when it can.
    static std::optional<Refusal> refusal();
    // Raises the tax and takes its vote cost from the party in every city.
    static void apply();
    // The percent of the party's share the n-th extra tax of the period takes.
    static float voteEffect(int taxesThisPeriod);
};

// The conversion panel: g gold to convert, bounded by the gold held.
class GoldConversion {
public:
    int gold() const { return gold_; }
    int budget() const;
    bool canConvert() const { return gold_ > 0; }
    void increase();
    void decrease();
    void reset() { gold_ = 0; }
    // Gold −g, budget +g × "budgetForGold", reported to analytics; g back to 0.
    void convert();

private:
    int gold_ = 0;
};

}  // namespace vorn
