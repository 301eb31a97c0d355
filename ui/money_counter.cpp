#include "ui/money_counter.h"

#include <string>

#include "engine/core/game_object.h"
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
    if (budgetArea) budgetArea->setActive(budgetVisible);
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
