#pragma once
// The two currencies: gold in the permanent profile (kept across games) and budget in the
// running game. Also the on-screen counter some screens carry; its texts follow every write.
//
// A buyable content node carries "price" and "currency" ("gold", anything else = budget).
// Purchases go `hasEnough` (which explains a refusal itself) and then `spendPrice`.
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/text_component.h"
#include "base/json_node.h"

namespace engine {
class GameObject;
}

namespace vorn {

class Stocks : public engine::Component {
public:
    using Action = std::function<void()>;
    // Opens the store on a tab; the dialog layer installs it.
    using StoreOpener = std::function<void(int tabIndex, bool onlyGold)>;

    // The counter of the current screen, or none.
    static Stocks* instance;

    engine::TextComponent* goldText = nullptr;
    engine::TextComponent* budgetText = nullptr;
    engine::GameObject* goldArea = nullptr;
    engine::GameObject* budgetArea = nullptr;
    bool goldVisible = true;
    bool budgetVisible = true;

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

    void onClick();
    // Shows the visible halves with the current values.
    void refresh();

protected:
    void awake() override;
    void onDestroy() override;

private:
    static void askForStore(std::string_view key);
    static StoreOpener& storeOpener() {
        static StoreOpener opener;
        return opener;
    }
};

}  // namespace vorn
