#pragma once
// A small bitmap font (5 × 7 dots, capitals, digits and a little punctuation) for the labels
// of the balance chart: the tool runs headless and needs no font file or renderer for them.
// Small letters are drawn as capitals; a character it lacks shows as "?".
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/png_image.h"

namespace vorn::tools {

// Each dot is `scale` × `scale` pixels; a character is 6 dots wide with its gap, 7 high.
int chartTextWidth(std::string_view text, int scale);
inline int chartTextHeight(int scale) { return 7 * scale; }
// Draws `text` with its top-left corner at (x, y); pixels outside the image are skipped.
void drawChartText(engine::PixelImage& image, int x, int y, std::string_view text, engine::Color colour, int scale);

}  // namespace vorn::tools
