#include "ui/money_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "state/stocks.h"

namespace vorn {

MoneyCounter* MoneyCounter::instance = nullptr;

namespace {

// Every write shows in both halves, a hidden one included, so showing it later needs no refresh.
void showWritten() {
    MoneyCounter* counter = MoneyCounter::instance;
    if (!counter) return;
    if (counter->goldText) counter->goldText->setText(std::to_string(Stocks::gold()));
    if (counter->budgetText) counter->budgetText->setText(std::to_string(Stocks::budget()));
}

}  // namespace

void MoneyCounter::onClick() { Stocks::openStore(0, !budgetVisible); }

void MoneyCounter::refresh() {
    if (goldArea) goldArea->setActive(goldVisible);
    if (budgetArea) {
        budgetArea->setActive(budgetVisible);
        // Alone, the budget takes the corner rather than leave a gap where the gold would be.
        if (auto* rect = budgetArea->getComponent<engine::RectTransform>()) {
            const engine::Vector2 side = goldVisible ? engine::Vector2{1.0f, 0.5f} : engine::Vector2{0.0f, 0.5f};
            rect->setAnchors(side, side);
            rect->setPivot(side);
        }
    }
    if (goldVisible && goldText) goldText->setText(std::to_string(Stocks::gold()));
    if (budgetVisible && budgetText) budgetText->setText(std::to_string(Stocks::budget()));
}

void MoneyCounter::awake() {
    instance = this;
    Stocks::setChangeListener(showWritten);
    refresh();
}

void MoneyCounter::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace vorn
