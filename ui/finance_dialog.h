#pragma once
// The finance overview of the headquarters: the budget, the daily income and expense lines
// in three tabs (summary, income, expenses), the extra tax, budget for a video and the way
// to the store.
#include <array>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/theme.h"

namespace vorn {

class FinanceDialogItem : public engine::Component {
public:
    engine::RectTransform* selfRect = nullptr;
    engine::Image* lineImage = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* sumText = nullptr;
    std::string title;
    int sum = 0;
    // 0 a positive sum, 1 zero or less.
    std::array<engine::Color, 2> usedColors{Theme::positive, Theme::negative};

    FinanceDialogItem* init(bool _isMain, const std::string& _title);
    FinanceDialogItem* setSum(int _sum);
    int count() const { return mCount; }
    void setCount(int value);
    void onClick() {}

    // A line under `parent`, built from code.
    static FinanceDialogItem* create(engine::GameObject& parent);

private:
    int mCount = 0;
};

class FinanceDialog : public engine::Component {
public:
    engine::GameObject* insideBgr = nullptr;
    engine::GameObject* summaryObject = nullptr;
    engine::GameObject* inSummaryObject = nullptr;
    engine::GameObject* inDetailObject = nullptr;
    engine::GameObject* outSummaryObject = nullptr;
    engine::GameObject* outDetailObject = nullptr;
    engine::GameObject* incomeDetailContents = nullptr;
    engine::GameObject* outgoingDetailContents = nullptr;
    std::array<engine::Image*, 3> tabImages{};
    engine::Text* budgetText = nullptr;
    engine::Text* inSumText = nullptr;
    engine::Text* inHqSumText = nullptr;
    engine::Text* inBuildingSumText = nullptr;
    engine::Text* outSumText = nullptr;
    engine::Text* outHqSumText = nullptr;
    engine::Text* outBuildingSumText = nullptr;
    engine::Text* extraTaxText = nullptr;
    int inSum = 0;
    int inHqSum = 0;
    int inBuildingSum = 0;
    int outSum = 0;
    int outHqSum = 0;
    int outBuildingSum = 0;
    // 0 selected tab, 1 unselected tab, 2 positive budget, 3 budget of zero or less.
    std::array<engine::Color, 4> usedColors{Theme::tabSelected, Theme::tabIdle, Theme::positive,
                                            Theme::negative};

    static FinanceDialog* show();

    void onTabClick(int _index);
    void onExtraTaxClick();
    void onWatchVideoClick();
    void onStoreClick();
    void onCloseClick();
    void showBudget();

private:
    bool closing_ = false;
};

}  // namespace vorn
