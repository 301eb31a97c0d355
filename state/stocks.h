#pragma once
// The two currencies: gold in the permanent profile (kept across games) and budget in the
// running game. The money counter on screen (ui/money_counter.h) follows every write.
//
// A buyable content node carries "price" and "currency" ("gold", anything else = budget).
// Purchases go `hasEnough` (which explains a refusal itself) and then `spendPrice`.
#include <functional>
#include <string_view>
#include <utility>

#include "base/json_node.h"

namespace vorn {

class Stocks {
public:
    using Action = std::function<void()>;
    // Opens the store on a tab; the dialog layer installs it.
    using StoreOpener = std::function<void(int tabIndex, bool onlyGold)>;

    // Runs after every write of gold or budget; the counter on screen installs it.
    using ChangeListener = std::function<void()>;
    static void setChangeListener(ChangeListener listener) { changeListener() = std::move(listener); }
    // Called by every write of the two balances, the game document's own included.
    static void notifyChanged() {
        if (changeListener()) changeListener()();
    }

    static int gold();
    // Reports the change to analytics ("gold_spend" / "gold_earn") and saves.
    static void setGold(int value);
    static int budget();
    static void setBudget(int value);

    static bool isBuyable(const JsonNode& price);
    static bool isGold(const JsonNode& price) { return price["currency"].str() == "gold"; }
    static bool hasEnough(const JsonNode& price);
    static bool spendPrice(const JsonNode& price);
    // Spend nothing; run `action` when the balance covers the amount, else ask.
    static void checkGold(int goldToCheck, const Action& action);
    static void checkBudget(int budgetToCheck, const Action& action);
    // Subtract the amount when the balance covers it, else ask.
    static void checkGold(int goldToCheck);
    static void checkBudget(int budgetToCheck);

    static void setStoreOpener(StoreOpener opener) { storeOpener() = std::move(opener); }
    static void openStore(int tabIndex, bool onlyGold);

private:
    static ChangeListener& changeListener() {
        static ChangeListener listener;
        return listener;
    }
    static void askForStore(std::string_view key);
    static StoreOpener& storeOpener() {
        static StoreOpener opener;
        return opener;
    }
};

}  // namespace vorn
