#pragma once
// A single-line text entry. A tap starts editing; typed text is added at the end (newlines
// dropped) up to the character limit, counted in code points, so "Ş" counts as one;
// Backspace removes the last code point; Return, Escape or a tap elsewhere ends the edit and
// runs the end-edit listeners with the text.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable, public PointerClickHandler, public DeselectHandler {
public:
    InputField() = default;
    InputField(const InputField&) = default;

    Handle<Text> textComponent;
    Handle<Text> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // 0: no limit

    const std::string& text() const { return text_; }
    // Cut to the limit; value listeners hear real changes.
    void setText(std::string_view text);
    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();

    void onValueChanged(std::function<void(const std::string&)> listener) { valueListeners_.push_back(std::move(listener)); }
    void onEndEdit(std::function<void(const std::string&)> listener) { endListeners_.push_back(std::move(listener)); }

    void onPointerClick(PointerEventData& event) override;
    void onDeselect() override;

protected:
    void update() override;
    void lateUpdate() override;
    void onCloned(const CloneMap& map) override;
    void onDisable() override;

private:
    std::string text_;
    bool focused_ = false;
    float caretClock_ = 0.0f;
    std::vector<std::function<void(const std::string&)>> valueListeners_;
    std::vector<std::function<void(const std::string&)>> endListeners_;
};

}  // namespace engine
