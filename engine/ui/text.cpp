#include "engine/ui/text.h"

#include "engine/render/utf8.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Text::Text(std::string_view text, float size, Color color) : fontSize(size), text_(text) {
    raycastTarget = false;
    setColor(color);
}

Font* Text::resolvedFont() const {
    if (font) return font.get();
    return Font::defaultFont().get();
}

float Text::preferredWidth() const {
    Font* f = resolvedFont();
    return f ? measureTextWidth(*f, decodeUtf8(text_), fontSize) : 0.0f;
}

float Text::preferredHeight(float width) const {
    Font* f = resolvedFont();
    if (!f) return 0.0f;
    TextLayoutSettings s;
    s.fontSize = fontSize;
    s.wrap = wrap;
    const RectTransform* rt = rectTransform();
    s.box = {0, 0, width >= 0 ? width : (rt ? rt->rect().width : 0.0f), 0};
    s.lineSpacing = lineSpacing;
    return layoutText(*f, decodeUtf8(text_), s).height;
}

void Text::populate(const UiDrawContext& context, Color color) const {
    Font* f = resolvedFont();
    const RectTransform* rt = rectTransform();
    if (!f || !rt || text_.empty() || color.a <= 0.0f) return;
    TextLayoutSettings s;
    s.fontSize = fontSize;
    s.pixelsPerUnit = context.pixelsPerUnit;
    s.box = rt->rect();
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    const TextLayout layout = layoutText(*f, decodeUtf8(text_), s);
    const GpuId atlas = f->atlas()->gpuId();
    for (const auto& q : layout.quads) {
        // Atlas rows run from the top: the quad's top edge takes uvMin.y.
        context.rect(atlas, q.min, q.max, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, color);
    }
}

}  // namespace engine
