#pragma once
// Places the glyphs of a text in a box: line breaks at "\n", word wrapping at a width,
// nine alignments. Units: the box's own (a UI canvas unit, a world unit); `pixelsPerUnit`
// says how large the glyphs are rasterised, so text stays sharp at any scale.
#include <string_view>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/rect.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextLayoutSettings {
    float fontSize = 14.0f;        // in box units
    float pixelsPerUnit = 1.0f;
    Rect box;                      // y up
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

struct GlyphQuad {
    Vector2 min;
    Vector2 max;
    Vector2 uvMin;  // uv of the glyph's top-left in the atlas
    Vector2 uvMax;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0.0f;   // of the widest line
    float height = 0.0f;  // of all lines
    int lineCount = 0;
    int atlasGeneration = 0;  // of the font's atlas its glyphs sample
};

TextLayout layoutText(Font& font, std::u32string_view text, const TextLayoutSettings& settings);
// The width of the text on one line (no wrapping) at a size, in box units.
float measureTextWidth(Font& font, std::u32string_view text, float fontSize, float pixelsPerUnit = 1.0f);

}  // namespace engine
