/*
 * Registers the callbacks through which Stocks and RandomEvents open their dialogs; install must
 * run before either needs one.
 */
#include "ui/wallet_dialogs.h"

#include "state/random_events.h"
#include "state/stocks.h"
#include "ui/random_event_dialog.h"
#include "ui/store_dialog.h"

namespace vorn {

void WalletDialogs::install() {
    Stocks::setStoreOpener([](int tabIndex, bool onlyGold) { StoreDialog::show(tabIndex, onlyGold); });
    // The empty inner callback discards the JsonNode it receives.
    RandomEvents::setShow([](const JsonNode& event) { RandomEventDialog::show(event, [](JsonNode) {}); });
}

}  // namespace vorn
