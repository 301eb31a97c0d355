#pragma once
// The choice of the law to bring: one item per ideology, one at most switched on; the start
// button opens only while one is. The choice gates the start and is not kept.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class LawSelectDialog;

class LawSelectionItem : public engine::Component {
public:
    engine::Handle<LawSelectDialog> owner;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::Image> insideImage;
    int index_ = -1;

    bool state() const { return mState; }
    void setState(bool on);
    void onClick();

private:
    bool mState = false;
};

class LawSelectDialog : public engine::Component {
public:
    using ResultAction = std::function<void()>;

    static LawSelectDialog* show(ResultAction resultAction);

    ResultAction resultAction;
    engine::Handle<engine::GameObject> insideBgr;
    engine::Handle<engine::GameObject> selectionRoot;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Image> mtPartyLogo;
    engine::Handle<engine::Button> startButton;
    std::vector<engine::Handle<LawSelectionItem>> allButtons;

    void onItemClick(LawSelectionItem& item);
    void onStartClick();

private:
    bool closing_ = false;
};

}  // namespace vorn
