#pragma once
// The common life of the dialogs: made from the template "Dialogs/<class name>" under the
// screen's "Canvas", named after the class, texts translated; animated in and out on real
// time so they move while the game is paused.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "state/composite_format.h"

namespace vorn {

using LangArgs = std::vector<FormatArg>;

class DialogSupport {
public:
    // The screen's object named "Canvas"; made (with a log line) when the screen has none.
    static engine::GameObject* canvas();
    // Null, with an error line, when the template is missing.
    static engine::GameObject* create(std::string_view className, bool translate);
    // The translated key with its placeholder values.
    static std::string text(std::string_view key, const LangArgs& args);

    static void scaleIn(engine::GameObject& panel, float startScale);
    static engine::TweenHandle scaleOut(engine::GameObject& panel, float seconds = kAnimationSeconds);
    // Shrinks `panel` and then runs `then` once; at once when there is no panel. The caller's
    // `then` checks that its dialog still lives.
    static void scaleOutThen(engine::GameObject* panel, std::function<void()> then, float seconds = kAnimationSeconds);
    // Shrinks `panel` (when there is one) and then destroys the dialog's whole tree.
    static void scaleOutAndDestroy(engine::GameObject& dialog, engine::GameObject* panel);
    static constexpr float kAnimationSeconds = 0.3f;
};

}  // namespace vorn
