/*
 * Reads and changes gold and budget and decides whether a price can be paid. A change of gold is
 * reported, written, announced to the listener and saved here, while budget goes through
 * CurrentGame. When a check finds too little money, the player is asked, and agreeing opens the
 * store. The change listener and the store opener are single shared slots that a reset empties.
 */
#include "state/stocks.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/permanent.h"
#include "state/rule_hooks.h"

namespace vorn {

namespace {

// Reads the leading number and ignores what follows: "120abc" gives 120. Empty text, text without
// a leading number and a number too large for int give 0.
int parseMoney(const std::string& text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

}  // namespace

int Stocks::gold() {
    JsonNode profile = Permanent::json();
    // The first read writes the starting gold into the profile, without a notification or a save
    // of its own.
    if (!profile.HasField("gold")) {
        profile.add("gold", std::to_string(ContentsData::commonParams()["startGold"].i()));
    }
    return parseMoney(profile["gold"].str());
}

void Stocks::setGold(int value) {
    // Taken before the write, since gold() would return the new value afterwards. Going from 100
    // to 70 reports "gold_spend" with -30, sign included.
    const int change = value - gold();
    if (RuleReports* analytics = RuleHooks::reports(); analytics && change != 0) {
        analytics->logStockChanges(change < 0 ? "gold_spend" : "gold_earn", change);
    }
    Permanent::json()["gold"] = std::to_string(value);
    notifyChanged();
    RuleHooks::save();
}

int Stocks::budget() { return CurrentGame::budget(); }

void Stocks::setBudget(int value) { CurrentGame::setBudget(value); }

bool Stocks::isBuyable(const JsonNode& price) { return price.HasField("price") && price.HasField("currency"); }

bool Stocks::hasEnough(const JsonNode& price) {
    // A node without a price or currency is refused without a question to the player.
    if (!isBuyable(price)) return false;
    const bool inGold = isGold(price);
    if ((inGold ? gold() : budget()) >= price["price"].i()) return true;
    askForStore(inGold ? "NOT_ENOUGH_GOLD" : "NOT_ENOUGH_BUDGET");
    return false;
}

// Checks the balance again instead of relying on an earlier hasEnough, and refuses without a
// message. A balance equal to the price is enough and leaves 0.
bool Stocks::spendPrice(const JsonNode& price) {
    if (!isBuyable(price)) return false;
    const int amount = price["price"].i();
    if (isGold(price)) {
        if (gold() < amount) return false;
        setGold(gold() - amount);
    } else {
        if (budget() < amount) return false;
        setBudget(budget() - amount);
    }
    return true;
}

void Stocks::checkGold(int goldToCheck, const Action& action) {
    // An exact balance passes. With enough gold and an empty action, nothing happens.
    if (gold() < goldToCheck) {
        askForStore("NOT_ENOUGH_GOLD");
    } else if (action) {
        action();
    }
}

void Stocks::checkBudget(int budgetToCheck, const Action& action) {
    if (budget() < budgetToCheck) {
        askForStore("NOT_ENOUGH_BUDGET");
    } else if (action) {
        action();
    }
}

void Stocks::checkGold(int goldToCheck) {
    // The subtraction runs inside the checked call, so it happens only when the balance covers the
    // amount.
    checkGold(goldToCheck, [goldToCheck] { setGold(gold() - goldToCheck); });
}

void Stocks::checkBudget(int budgetToCheck) {
    checkBudget(budgetToCheck, [budgetToCheck] { setBudget(budget() - budgetToCheck); });
}

void Stocks::openStore(int tabIndex, bool onlyGold) {
    if (storeOpener()) {
        storeOpener()(tabIndex, onlyGold);
    } else {
        engine::Log::info("store: no store on this screen");
    }
}

void Stocks::askForStore(std::string_view key) {
    GameMessages::ask(std::string(key), [](bool ok) {
        if (ok) openStore(0, false);
    });
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("Stocks", [] {
    Stocks::setChangeListener(nullptr);
    Stocks::setStoreOpener(nullptr);
});
}  // namespace

}  // namespace vorn
