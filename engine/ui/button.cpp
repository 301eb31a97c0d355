/*
 * Clicks and toggles, which ignore the pointer while not interactable and notify from a copy of
 * their listeners.
 */
#include "engine/ui/button.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"

namespace engine {

void Button::click() {
    if (!isInteractable()) return;
    // A copy: a listener may remove listeners or destroy the button.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
}

void Button::onPointerClick(PointerEventData&) { click(); }

void Toggle::setIsOn(bool on) {
    // Done before the early return, so setting the current value again still brings the mark into
    // line.
    if (GameObject* mark = checkmark.get()) mark->setActive(on);
    if (on == on_) return;
    // Stored before the listeners run, so isOn() called from one already gives the new value.
    on_ = on;
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(on);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isInteractable()) setIsOn(!on_);
}

void Toggle::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    checkmark = map.map(checkmark);
}

void Toggle::onEnable() {
    if (GameObject* mark = checkmark.get()) mark->setActive(on_);
}

}  // namespace engine
