#pragma once
// A purchase confirmation that slides in from the top without pausing the game. The answer
// is true only through OK. Cancel, a tap on the screen's blocker, another item acting through
// `BuyDialogBlocker::executeClickAction`, a newer buy dialog, or the second release of the
// primary pointer (the first finishes the tap that opened it) answer false. The callback runs
// at once when closing begins, then the dialog fades out.
#include <functional>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/dialog_support.h"

namespace vorn {

class BuyDialogBlocker;

class BuyDialog : public engine::Component {
public:
    using ResultAction = std::function<void()>;
    using ResultActionAsk = std::function<void(bool _result)>;

    static BuyDialog* ask(bool _showModal, std::string_view _message, ResultAction _startAction,
                          ResultActionAsk _resultActionAsk);
    static BuyDialog* ask(bool _showModal, std::string_view _message, ResultAction _startAction,
                          ResultActionAsk _resultActionAsk, const LangArgs& args);

    void oOkClick();
    void onCancelClick();
    void onBlockerClick();

    static engine::Handle<BuyDialog> lastBuyDialog;
    ResultActionAsk resultActionAsk;
    engine::Handle<engine::CanvasGroup> group;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::RectTransform> insideBgr;
    engine::Handle<engine::Text> messageText;
    engine::Handle<BuyDialogBlocker> buyDialogBlocker;
    bool resultState = false;
    bool isImmediateHiding = false;
    int counter = 0;

protected:
    void awake() override;
    void onCloned(const engine::CloneMap& map) override;

private:
    engine::Routine watchReleases();
    void hideImmediate();
};

class BuyDialogBlocker : public engine::Component, public engine::PointerClickHandler {
public:
    using OnClickAction = std::function<void()>;

    // A full-screen transparent catcher under `parent`, disabled until a buy dialog attaches.
    static BuyDialogBlocker* create(engine::GameObject& parent);

    static engine::Handle<BuyDialogBlocker> instance;
    OnClickAction clickAction;
    engine::Handle<engine::Image> selfImage;

    void atach(OnClickAction _action);
    void detach();
    void onClick();
    static void executeClickAction();

    void onPointerClick(engine::PointerEventData& event) override;

protected:
    void awake() override;
    void onCloned(const engine::CloneMap& map) override;
};

}  // namespace vorn
