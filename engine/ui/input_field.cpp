/*
 * Edits a line of text while focused. activate() takes the focus and the selection, and update()
 * sends typing and Backspace through setText, which strips line breaks, applies the limit and
 * tells listeners. Return, Escape, losing the selection and being disabled all end in
 * deactivate(), which reports the text as it stands.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/utf8.h"
#include "engine/ui/event_system.h"

namespace engine {

void InputField::setText(std::string_view text) {
    std::u32string points = decodeUtf8(text);
    std::erase_if(points, [](char32_t c) { return c == U'\n' || c == U'\r'; });
    // Counts code points, not bytes; zero or less means no limit.
    if (characterLimit > 0 && points.size() > static_cast<size_t>(characterLimit)) points.resize(characterLimit);
    std::string cut = encodeUtf8(points);
    // Compared after the cut, so typing into a full field notifies nobody.
    if (cut == text_) return;
    text_ = std::move(cut);
    const auto listeners = valueListeners_;
    for (const auto& l : listeners) l(text_);
}

void InputField::activate() {
    if (!isInteractable()) return;
    focused_ = true;
    caretClock_ = 0;
    EventSystem::setSelected(&gameObject());
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared first, because setSelected(nullptr) calls back into here through onDeselect and must
    // find nothing left to do.
    focused_ = false;
    if (EventSystem::selected() == &gameObject()) EventSystem::setSelected(nullptr);
    const auto listeners = endListeners_;
    for (const auto& l : listeners) l(text_);
}

void InputField::onPointerClick(PointerEventData&) { activate(); }

void InputField::onDeselect() { deactivate(); }

void InputField::onDisable() { deactivate(); }

void InputField::update() {
    if (!focused_) return;
    caretClock_ += Time::unscaledDeltaTime();
    if (!Input::inputString().empty()) setText(text_ + Input::inputString());
    if (Input::getKeyDown(Key::Backspace) && !text_.empty()) {
        // Decoded so that Backspace removes a whole code point, not one byte of it.
        std::u32string points = decodeUtf8(text_);
        points.pop_back();
        setText(encodeUtf8(points));
    }
    if (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Escape)) deactivate();
}

void InputField::lateUpdate() {
    Selectable::lateUpdate();
    // Shown for the first half of each second: a clock of 2.3 shows the caret, 2.7 hides it.
    // activate() zeroes the clock, so it appears at once.
    const bool caretOn = focused_ && std::fmod(caretClock_, 1.0f) < 0.5f;
    // The caret goes into the displayed string only and never into text_.
    if (Text* t = textComponent.get()) t->setText(caretOn ? text_ + "|" : text_);
    if (Text* p = placeholder.get()) p->gameObject().setActive(text_.empty() && !focused_);
}

void InputField::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    textComponent = map.map(textComponent);
    placeholder = map.map(placeholder);
}

}  // namespace engine
