#pragma once
// A TrueType font rasterised with FreeType into one glyph atlas, glyphs added as texts first
// use them (any size, any code point the face holds). Metrics are in pixels at a size. A full
// atlas starts afresh with the glyph asked for: the atlas generation moves on, and layouts
// made before it sample glyphs that are gone, so their holders lay them out again.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

struct Glyph {
    Vector2 uvMin;  // atlas uv, v from the top row
    Vector2 uvMax;
    int width = 0;
    int height = 0;
    int bearingX = 0;  // from the pen to the bitmap's left
    int bearingY = 0;  // from the baseline up to the bitmap's top
    float advance = 0.0f;
};

class Font {
public:
    // Glyphs asked for larger are drawn from this size.
    static constexpr int kLargestPixelSize = 256;

    // Null, with an error line, when the file cannot be read as a font.
    static std::shared_ptr<Font> load(const std::filesystem::path& file);
    // DejaVu Sans (regular or bold), from the system fonts (or the folders set below).
    static std::shared_ptr<Font> defaultFont(bool bold = false);
    // Where defaultFont looks first; tests and the app may point it elsewhere.
    static void setSearchFolders(std::vector<std::filesystem::path> folders);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The bitmap as hinted at that size; the advance unhinted, so it scales with the size.
    const Glyph& glyph(char32_t codePoint, int pixelSize);
    bool hasGlyph(char32_t codePoint) const;
    // Scaled from the design, unrounded.
    float ascender(int pixelSize);
    float descender(int pixelSize);  // negative: below the baseline
    float lineHeight(int pixelSize);
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    int atlasGeneration() const { return generation_; }
    const std::string& familyName() const { return family_; }

private:
    struct Face;
    Font() = default;
    void setSize(int pixelSize);
    float designScale(int pixelSize) const;
    bool place(int width, int height, int& x, int& y);
    void startAtlasAfresh();

    std::unique_ptr<Face> face_;
    std::string family_;
    std::shared_ptr<Texture> atlas_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    int currentSize_ = 0;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
    int generation_ = 0;
};

}  // namespace engine
