#pragma once
// A message with OK, or a question with OK and Cancel. Opening pauses the game (time scale 0);
// after the closing animation the time scale is 1 again unless it was 0 when the dialog
// opened, then the callback runs, then the dialog is destroyed. It answers once: a second
// press while it closes changes nothing.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "ui/dialog_support.h"

namespace vorn {

class MessageDialog : public engine::Component {
public:
    using ResultAction = std::function<void()>;
    using ResultActionAsk = std::function<void(bool _result)>;

    static MessageDialog* show(std::string_view _message, const LangArgs& args = {});
    static MessageDialog* show(std::string_view _message, ResultAction _resultAction);
    static MessageDialog* show(std::string_view _message, ResultAction _resultAction, const LangArgs& args);
    static MessageDialog* ask(std::string_view _message, const LangArgs& args = {});
    static MessageDialog* ask(std::string_view _message, ResultActionAsk _resultActionAsk);
    static MessageDialog* ask(std::string_view _message, ResultActionAsk _resultActionAsk, const LangArgs& args);

    MessageDialog* setTitle(std::string_view _title, const LangArgs& args = {});
    MessageDialog* setTitleImage(std::shared_ptr<engine::Sprite> _sprite);
    void oOkClick();
    void onCancelClick();

    ResultAction resultAction;
    ResultActionAsk resultActionAsk;
    engine::Handle<engine::GameObject> cancelButton;
    engine::Handle<engine::RectTransform> insideBgr;
    engine::Handle<engine::Image> titleImage;
    engine::Handle<engine::Text> messageText;
    engine::Handle<engine::Text> titleText;
    bool resultState = false;
    float mTimeScale = 1.0f;

    bool isClosing() const { return closing_; }

protected:
    void onCloned(const engine::CloneMap& map) override;

private:
    static MessageDialog* open(std::string_view message, const LangArgs& args, bool question);
    void layoutBody();
    void close(bool result);
    void finish();
    bool closing_ = false;
};

}  // namespace vorn
