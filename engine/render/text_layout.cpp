/*
 * Lays text out as glyph quads in a box. layoutOnce picks a whole pixel size, lets breakLines
 * split the text, then walks each line with a pen. Two scales are at work: advances and line
 * metrics are stretched to the exact font size, while glyph bitmaps are placed pixel for pixel.
 * measureTextWidth uses the same pixel size and metric scale, so its widths agree with the
 * layout's. layoutText wraps this and repeats the work if the font's atlas restarted meanwhile.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Line {
    size_t begin = 0;
    size_t end = 0;  // exclusive, trailing spaces excluded
    float width = 0.0f;
};

// Font size 14 at 1.5 pixels per unit gives 21. The lower limit of 1 also keeps
// metricUnitsPerPixel from dividing by zero.
int pixelSizeOf(float fontSize, float pixelsPerUnit) {
    return std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 1, Font::kLargestPixelSize);
}

// Box units per pixel of the font's metrics at that pixel size. Advances and line metrics scale
// exactly with the size, so through this a text spans the same box units at every pixel size:
// what is measured at the reference size is what a smaller window draws.
float metricUnitsPerPixel(float fontSize, int px) { return fontSize / static_cast<float>(px); }

// Greedy breaking: at the last space if the line has one, otherwise inside the word. There is
// always at least one line, even for empty text, and a final newline adds an empty one.
std::vector<Line> breakLines(Font& font, std::u32string_view text, int px, float unitsPerPixel, bool wrap,
                             float maxWidth) {
    std::vector<Line> lines;
    Line line;
    float pen = 0.0f;
    size_t lastSpace = std::u32string_view::npos;
    float widthAtSpace = 0.0f;
    auto advance = [&](char32_t c) { return font.glyph(c, px).advance * unitsPerPixel; };
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            line.end = i;
            line.width = pen;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0};
            pen = 0;
            lastSpace = std::u32string_view::npos;
            continue;
        }
        const float a = advance(c);
        if (c == U' ') {
            lastSpace = i;
            // Width before the space, so a line broken here doesn't count it.
            widthAtSpace = pen;
        }
        // Spaces never cause a break; they hang past the edge. The 0.01 absorbs float rounding
        // when a text just fits, and i > line.begin leaves at least one character on a line,
        // however narrow the box.
        if (wrap && c != U' ' && pen + a > maxWidth + 0.01f && i > line.begin) {
            if (lastSpace != std::u32string_view::npos && lastSpace > line.begin) {
                line.end = lastSpace;
                line.width = widthAtSpace;
                lines.push_back(line);
                line = Line{lastSpace + 1, lastSpace + 1, 0};
                pen = 0;
                // Measures again what moved down. With advances of 10 and width 40, "ab cd" breaks
                // at "d": "ab" keeps width 20, and the pen restarts at 10 for "c" before "d" is
                // added.
                for (size_t k = line.begin; k < i; ++k) pen += advance(text[k]);
            } else {
                line.end = i;
                line.width = pen;
                lines.push_back(line);
                line = Line{i, i, 0};
                pen = 0;
            }
            // The old space now lies before the line's start and can't serve as a break again.
            lastSpace = std::u32string_view::npos;
        }
        pen += a;
    }
    line.end = text.size();
    line.width = pen;
    lines.push_back(line);
    // Trailing spaces do not count toward alignment.
    for (auto& l : lines) {
        // Also needed after a wrap at a double space: the break drops the second space, and the
        // first is trimmed here.
        while (l.end > l.begin && text[l.end - 1] == U' ') {
            l.width -= advance(U' ');
            --l.end;
        }
    }
    return lines;
}

}  // namespace

// Takes the widest of the lines split at newlines. Trailing spaces count here, unlike in
// breakLines.
float measureTextWidth(Font& font, std::u32string_view text, float fontSize, float pixelsPerUnit) {
    const int px = pixelSizeOf(fontSize, pixelsPerUnit);
    const float unitsPerPixel = metricUnitsPerPixel(fontSize, px);
    float widest = 0.0f, pen = 0.0f;
    for (char32_t c : text) {
        if (c == U'\n') {
            widest = std::max(widest, pen);
            pen = 0;
            continue;
        }
        pen += font.glyph(c, px).advance * unitsPerPixel;
    }
    return std::max(widest, pen);
}

namespace {

TextLayout layoutOnce(Font& font, std::u32string_view text, const TextLayoutSettings& s) {
    TextLayout out;
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
    const int px = pixelSizeOf(s.fontSize, ppu);
    const float upp = 1.0f / ppu;  // for the bitmaps, drawn pixel for pixel
    const float metric = metricUnitsPerPixel(s.fontSize, px);
    const auto lines = breakLines(font, text, px, metric, s.wrap, s.box.width);
    const float lineHeight = font.lineHeight(px) * metric * s.lineSpacing;
    const float ascender = font.ascender(px) * metric;
    out.lineCount = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size());
    for (const auto& l : lines) out.width = std::max(out.width, l.width);

    // The anchors are listed row by row, three to a row: LowerCenter is 7, so column 1 and row 2.
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    float top = s.box.yMax();
    // With y up, a text 40 high in a box from 0 to 100 gets top 70 and runs down to 30. A taller
    // text sticks out equally at both ends.
    if (row == 1) top = s.box.y + (s.box.height + out.height) * 0.5f;
    if (row == 2) top = s.box.y + out.height;

    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float pen = s.box.x;
        if (column == 1) pen = s.box.x + (s.box.width - l.width) * 0.5f;
        if (column == 2) pen = s.box.xMax() - l.width;
        // Snapped to a whole pixel: at 2 pixels per unit, 10.3 becomes 21 pixels, or 10.5 units.
        const float baseline = std::round((top - ascender - lineHeight * static_cast<float>(n)) * ppu) * upp;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = font.glyph(text[i], px);
            // A glyph with an empty bitmap gets no quad but still moves the pen.
            if (g.width > 0 && g.height > 0) {
                // Each glyph on a whole pixel, so it stays sharp; the pen itself keeps its fraction.
                const float x0 = (std::round(pen * ppu) + static_cast<float>(g.bearingX)) * upp;
                const float y1 = baseline + static_cast<float>(g.bearingY) * upp;
                out.quads.push_back({{x0, y1 - static_cast<float>(g.height) * upp},
                                     {x0 + static_cast<float>(g.width) * upp, y1}, g.uvMin, g.uvMax});
            }
            pen += g.advance * metric;
        }
    }
    // Read after the last glyph lookup, since a lookup can restart the atlas.
    out.atlasGeneration = font.atlasGeneration();
    return out;
}

}  // namespace

// The generation is taken before any glyph is looked up, so a restart during layout shows as a
// difference. Callers that keep the quads can compare the returned generation later to see whether
// the uvs still hold.
TextLayout layoutText(Font& font, std::u32string_view text, const TextLayoutSettings& s) {
    const int generation = font.atlasGeneration();
    TextLayout out = layoutOnce(font, text, s);
    // The atlas started afresh on the way: the glyphs placed before are gone from it.
    if (out.atlasGeneration != generation) out = layoutOnce(font, text, s);
    return out;
}

}  // namespace engine
