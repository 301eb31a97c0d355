#pragma once
// The offer of a locked real leader: the leader's name, how to unlock them, the gold price
// and Buy / Cancel. Pauses the game while open; answers once, after closing, true only
// through Buy.
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/dialog_support.h"

namespace vorn {

class BuyLeaderDialog : public engine::Component {
public:
    using ResultActionAsk = std::function<void(bool _result)>;

    static void registerTemplate();
    static BuyLeaderDialog* ask(std::string_view _title, std::string_view _message, int _gold,
                                ResultActionAsk _resultActionAsk, const LangArgs& args);

    ResultActionAsk resultActionAsk;
    engine::Handle<engine::RectTransform> insideBgr;
    engine::Handle<engine::Text> messageText;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> goldText;
    bool resultState = false;

    void onBuyClick();
    void onCancelClick();

protected:
    void onCloned(const engine::CloneMap& map) override;

private:
    void close(bool result);
    float timeScale_ = 1.0f;
    bool closing_ = false;
};

}  // namespace vorn
