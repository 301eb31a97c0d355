#pragma once
// A UI text: UTF-8, any font (DejaVu Sans unless set), size in canvas units, colour,
// nine alignments, wrapping inside its rectangle or overflowing it. Rasterised at the
// canvas's pixel scale, so it is sharp at every window size.
#include <memory>
#include <string>

#include "engine/core/text_component.h"
#include "engine/core/tween_targets.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public TextComponent, public Graphic {
public:
    Text() { raycastTarget = false; }
    Text(std::string_view text, float fontSize, Color color = Color::white());
    Text(const Text&) = default;
    Component& asComponent() override { return *this; }
    const Component& asComponent() const override { return *this; }
    using Component::gameObject;
    using Component::transform;
    using Component::enabled;

    const std::string& text() const override { return text_; }
    void setText(std::string_view text) override { text_ = std::string(text); }

    std::shared_ptr<Font> font;
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;

    // The width the text needs on one line per paragraph, and the height it needs when
    // wrapped at `width` (its rectangle's width when not given).
    float preferredWidth() const;
    float preferredHeight(float width = -1.0f) const;
    Font* resolvedFont() const;

protected:
    void populate(const UiDrawContext& context, Color color) const override;

private:
    // The layout of the last draw, reused while nothing that shapes it changes.
    struct LayoutCache {
        std::string text;
        const Font* font = nullptr;
        TextLayoutSettings settings;
        TextLayout layout;
        bool valid = false;
    };
    const TextLayout& cachedLayout(Font& font, const TextLayoutSettings& settings) const;

    std::string text_;
    mutable LayoutCache cache_;
};

}  // namespace engine
