/*
 * Opens a text dialog from a template, fades it in and destroys it after a fade-out. Both public
 * `show` functions resolve their text and meet in `open`; `update` then watches for a press and
 * calls `close`, which runs once because `closing_` stays set.
 */
#include "ui/info_dialog.h"

#include "engine/core/clone_map.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "state/lang.h"

namespace vorn {

InfoDialog* InfoDialog::open(const std::string& text) {
    engine::GameObject* root = DialogSupport::create("InfoDialog", false);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<InfoDialog>();
    if (engine::Text* message = dialog->messageText.get()) message->setText(text);
    if (engine::CanvasGroup* g = dialog->group.get()) {
        g->setAlpha(0.0f);
        engine::Tweens::fade(g->gameObject(), 1.0f, DialogSupport::kAnimationSeconds).setRealTime();
    }
    return dialog;
}

InfoDialog* InfoDialog::show(const JsonNode& _json) {
    if (!_json.HasField("info")) return nullptr;
    return open(Lang::text(_json["info"].str()));
}

InfoDialog* InfoDialog::show(std::string_view _message, const LangArgs& args) {
    return open(DialogSupport::text(_message, args));
}

void InfoDialog::update() {
    if (engine::Input::primaryPointer().down) close();
}

void InfoDialog::close() {
    if (closing_) return;
    closing_ = true;
    engine::CanvasGroup* g = group.get();
    if (!g) {
        gameObject().destroy();
        return;
    }
    // The tween may finish after the object has gone by another route, so it holds a handle and
    // checks it.
    engine::Handle<engine::GameObject> self(&gameObject());
    // Stops a fade-in still running, which would otherwise pull the alpha up against the fade-out.
    engine::Tweens::kill(g->gameObject());
    engine::Tweens::fade(g->gameObject(), 0.0f, DialogSupport::kAnimationSeconds).setRealTime().onComplete([self] {
        if (engine::GameObject* o = self.get()) o->destroy();
    });
}

void InfoDialog::onCloned(const engine::CloneMap& map) {
    // Points the copy's handles at its own children instead of the template's.
    group = map.map(group);
    insideBgr = map.map(insideBgr);
    messageText = map.map(messageText);
}

}  // namespace vorn
