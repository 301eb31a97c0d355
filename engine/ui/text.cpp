/*
 * Measures and draws a string with the resolved font. Both paths decode the UTF-8 text and hand it
 * to the shared layout code, but only drawing keeps the result, in a mutable cache that const
 * draws may refill. Measuring lays the text out afresh on each call.
 */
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
    // A negative width stands for the rectangle's own, or 0 without one. The box height stays 0,
    // as the height is the answer being sought.
    s.box = {0, 0, width >= 0 ? width : (rt ? rt->rect().width : 0.0f), 0};
    s.lineSpacing = lineSpacing;
    return layoutText(*f, decodeUtf8(text_), s).height;
}

// Compares every input of the last layout, including the font's atlas generation, since the stored
// quads hold atlas coordinates. The returned reference points into the cache, so the next miss
// overwrites what it shows.
const TextLayout& Text::cachedLayout(Font& font, const TextLayoutSettings& s) const {
    const TextLayoutSettings& c = cache_.settings;
    const bool same = cache_.valid && cache_.font == &font && cache_.text == text_ && c.fontSize == s.fontSize &&
                      c.pixelsPerUnit == s.pixelsPerUnit && c.box == s.box && c.alignment == s.alignment &&
                      c.wrap == s.wrap && c.lineSpacing == s.lineSpacing &&
                      cache_.layout.atlasGeneration == font.atlasGeneration();
    if (!same) {
        cache_.layout = layoutText(font, decodeUtf8(text_), s);
        cache_.text = text_;
        cache_.font = &font;
        cache_.settings = s;
        cache_.valid = true;
    }
    return cache_.layout;
}

void Text::populate(const UiDrawContext& context, Color color) const {
    Font* f = resolvedFont();
    const RectTransform* rt = rectTransform();
    // Leaving early here also keeps an invisible or empty text from disturbing the cache.
    if (!f || !rt || text_.empty() || color.a <= 0.0f) return;
    TextLayoutSettings s;
    s.fontSize = fontSize;
    s.pixelsPerUnit = context.pixelsPerUnit;
    s.box = rt->rect();
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    const TextLayout& layout = cachedLayout(*f, s);
    const GpuId atlas = f->atlas()->gpuId();
    for (const auto& q : layout.quads) {
        // Atlas rows run from the top: the quad's top edge takes uvMin.y.
        context.rect(atlas, q.min, q.max, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, color);
    }
}

}  // namespace engine
