#pragma once
// The store: tab 0 lists the one-time gift offers (a link opened in the system browser, the
// gift granted when the application comes back to the foreground), tab 1 converts gold into
// budget (only while a game runs).
#include <array>
#include <memory>

#include "base/json_node.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/platform/app_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "state/finance.h"
#include "ui/theme.h"

namespace vorn {

class StoreDialog;

class StoreDialogOfferItem : public engine::Component {
public:
    StoreDialog* owner = nullptr;
    engine::Image* selfImage = nullptr;
    engine::Image* offerImage = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* infoText = nullptr;
    engine::Text* amountText = nullptr;
    engine::Text* giftText = nullptr;
    engine::GameObject* giftArea = nullptr;
    engine::GameObject* doneArea = nullptr;
    engine::GameObject* budgetIcon = nullptr;
    engine::GameObject* goldIcon = nullptr;
    JsonNode json;

    static StoreDialogOfferItem* create(StoreDialog& owner, engine::GameObject& parent, const JsonNode& offer);
    void showDone(bool done);
    void onClick();
};

class StoreDialog : public engine::Component {
public:
    static constexpr int kOffersTab = 0;
    static constexpr int kConvertTab = 1;

    engine::GameObject* insideBgr = nullptr;
    engine::GameObject* itemContents = nullptr;
    engine::GameObject* offersPanel = nullptr;
    engine::GameObject* convertPanel = nullptr;
    engine::Text* convertGoldText = nullptr;
    engine::Text* convertedBudgetText = nullptr;
    engine::Button* convertButton = nullptr;
    engine::Text* offlineNote = nullptr;  // shown when an offer's picture could not be fetched
    std::array<engine::Image*, 2> tabImages{};
    std::array<engine::Color, 2> usedColors{Theme::tabSelected, Theme::tabIdle};
    int tabIndex = 0;
    bool onlyGold = false;
    engine::Handle<StoreDialogOfferItem> senderOfferItem;

    static StoreDialog* show(int _tabIndex, bool _onlyGold);

    void onIncConvertButtonClick();
    void onDecConvertButtonClick();
    void onConvertGoldToBudgetClick();
    void onTabButtonClick(int _tabIndex);
    void onCancelClick();
    // The application came back to the foreground.
    void onResume();

    const GoldConversion& conversion() const { return conversion_; }

protected:
    void onDestroy() override;

private:
    void showConversion();
    void resumeSounds();
    GoldConversion conversion_;
    engine::PauseSubscription pauseSubscription_;
    bool closing_ = false;
    bool soundsPaused_ = false;
};

}  // namespace vorn
