/*
 * Creates dialogs from their templates and runs their opening and closing animations. create gives
 * a named dialog in front of its siblings, and the caller then animates a panel inside it with
 * scaleIn. The closing helpers build on one another: scaleOutAndDestroy goes through scaleOutThen,
 * which uses scaleOut when there is a panel.
 */
#include "ui/dialog_support.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_factory.h"
#include "state/lang.h"
#include "ui/dialog_templates.h"

namespace vorn {

engine::GameObject* DialogSupport::canvas() {
    if (engine::GameObject* found = engine::GameObject::find("Canvas", true)) return found;
    engine::Log::warning("Dialogs: the screen has no object named Canvas; making one");
    return engine::UiFactory::canvas("Canvas", 10);
}

engine::GameObject* DialogSupport::create(std::string_view className, bool translate) {
    // Comes before instantiate, which needs the template to be registered already.
    DialogTemplates::ensureRegistered();
    engine::GameObject* dialog = engine::Resources::instantiate("Dialogs/" + std::string(className), canvas());
    if (!dialog) return nullptr;
    dialog->setName(std::string(className));
    dialog->setAsLastSibling();
    if (translate) Lang::executeHierarchy(dialog, false);
    return dialog;
}

std::string DialogSupport::text(std::string_view key, const LangArgs& args) { return Lang::text(key, args); }

void DialogSupport::scaleIn(engine::GameObject& panel, float startScale) {
    panel.transform().setLocalScale({startScale, startScale, startScale});
    engine::Tweens::scale(panel, 1.0f, kAnimationSeconds).setEase(engine::Ease::OutBack).setRealTime();
}

engine::TweenHandle DialogSupport::scaleOut(engine::GameObject& panel, float seconds) {
    // The opening tween may still be running; left alive, it would pull the scale back towards 1
    // while this one shrinks it.
    engine::Tweens::kill(panel);
    return engine::Tweens::scale(panel, 0.0f, seconds).setEase(engine::Ease::InBack).setRealTime();
}

void DialogSupport::scaleOutThen(engine::GameObject* panel, std::function<void()> then, float seconds) {
    if (!panel) {
        if (then) then();
        return;
    }
    scaleOut(*panel, seconds).onComplete(std::move(then));
}

void DialogSupport::scaleOutAndDestroy(engine::GameObject& dialog, engine::GameObject* panel) {
    // A handle, because the tree may be destroyed by other means before the panel has finished
    // shrinking.
    engine::Handle<engine::GameObject> root(&dialog);
    scaleOutThen(panel, [root] {
        if (engine::GameObject* object = root.get()) object->destroy();
    });
}

}  // namespace vorn
