#include "campaign/text_fit.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace vorn {
namespace {
constexpr float kSmallest = 20.0f;
}

void setFittedText(engine::Text& label, std::string_view text, float size) {
    label.setText(text);
    label.fontSize = size;
    auto* rect = label.gameObject().getComponent<engine::RectTransform>();
    if (!rect) return;
    // A box made this frame has no size until the canvas is laid out.
    if (rect->rect().size().x <= 0) engine::UiSystem::layoutNow();
    const engine::Vector2 box = rect->rect().size();
    if (box.x <= 0 || box.y <= 0) return;
    // One line when a slightly smaller font allows it; else wrapped lines that fit.
    label.wrap = false;
    for (float tried = size; tried >= size * 0.75f; tried -= 2.0f) {
        label.fontSize = tried;
        // Left unwrapped: drawn at a small window's pixel size the glyphs come out a little
        // wider than measured, and a wrapping label would drop its last word below the box.
        if (label.preferredWidth() <= box.x && label.preferredHeight(box.x) <= box.y) return;
    }
    label.wrap = true;
    label.fontSize = size;
    // The longest word must fit on a line and the wrapped lines in the height.
    while (label.fontSize > kSmallest) {
        label.wrap = false;
        bool fits = true;
        std::size_t start = 0;
        const std::string whole(text);
        while (fits && start < whole.size()) {
            std::size_t end = whole.find_first_of(" \n", start);
            if (end == std::string::npos) end = whole.size();
            label.setText(whole.substr(start, end - start));
            fits = label.preferredWidth() <= box.x;
            start = end + 1;
        }
        label.wrap = true;
        label.setText(whole);
        if (fits && label.preferredHeight(box.x) <= box.y) return;
        label.fontSize -= 2.0f;
    }
}

bool textFits(engine::Text& label) {
    auto* rect = label.gameObject().getComponent<engine::RectTransform>();
    if (!rect || label.text().empty()) return true;
    const engine::Vector2 box = rect->rect().size();
    const std::string whole = label.text();
    const bool wraps = label.wrap;
    // Measured word by word on one line, then put back as it was.
    label.wrap = false;
    bool fits = true;
    std::size_t start = 0;
    while (fits && start < whole.size()) {
        std::size_t end = whole.find_first_of(" \n", start);
        if (end == std::string::npos) end = whole.size();
        label.setText(whole.substr(start, end - start));
        fits = label.preferredWidth() <= box.x + 0.5f;
        start = end + 1;
    }
    label.setText(whole);
    label.wrap = wraps;
    if (!fits) return false;
    return wraps ? label.preferredHeight(box.x) <= box.y + 0.5f : label.preferredWidth() <= box.x + 0.5f;
}

void fitTexts(engine::GameObject& root) {
    engine::UiSystem::layoutNow();
    root.visit(
        [](engine::GameObject& object) {
            if (auto* label = object.getComponent<engine::Text>()) {
                if (!textFits(*label)) setFittedText(*label, std::string(label->text()), label->fontSize);
            }
        },
        false);
}

}  // namespace vorn
