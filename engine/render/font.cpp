/*
 * Rasterises glyphs with FreeType on demand and packs them into one RGBA atlas per font. A lookup
 * tries the map keyed by code point and pixel size; a miss sizes the face, renders the bitmap,
 * finds it a spot and writes its coverage into the atlas alpha. When no room is left, map and
 * atlas are emptied together and the generation rises, so that holders of old uv values can tell.
 * Vertical metrics skip all this and come from the face's design units.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Log::error("Font: FreeType could not start");
        return l;
    }();
    return lib;
}

std::vector<std::filesystem::path>& searchFolders() {
    static std::vector<std::filesystem::path> folders = {"/usr/share/fonts/truetype/dejavu"};
    return folders;
}

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// Defaulted here, where Face is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::filesystem::path& file) {
    FT_Library lib = library();
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, file.string().c_str(), 0, &face->face) != 0) {
        Log::error("Font: cannot read " + file.string());
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->family_ = face->face->family_name ? face->face->family_name : file.stem().string();
    font->face_ = std::move(face);
    font->atlas_ = Texture::create(kAtlasSize, kAtlasSize, true);
    // White everywhere, coverage in alpha, so a glyph takes the text's colour.
    auto& px = font->atlas_->editPixels();
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    return font;
}

void Font::setSearchFolders(std::vector<std::filesystem::path> folders) { searchFolders() = std::move(folders); }

// Only a successful load is cached, so a failed search is repeated on the next call. A cached font
// stays in use even if the search folders change later.
std::shared_ptr<Font> Font::defaultFont(bool bold) {
    static std::shared_ptr<Font> cached[2];
    auto& slot = cached[bold ? 1 : 0];
    if (slot) return slot;
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const auto& folder : searchFolders()) {
        // With an error code, a folder that cannot be examined counts as missing instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::exists(folder / name, ec)) {
            slot = load(folder / name);
            if (slot) return slot;
        }
    }
    Log::error(std::string("Font: ") + name + " not found; install fonts-dejavu-core");
    return nullptr;
}

// The face holds one size at a time, so this must run before a glyph is loaded.
void Font::setSize(int pixelSize) {
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

bool Font::hasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face_->face, codePoint) != 0; }

// From the design units, unrounded: the same at every pixel size once scaled back.
float Font::ascender(int pixelSize) { return designScale(pixelSize) * static_cast<float>(face_->face->ascender); }

float Font::descender(int pixelSize) { return designScale(pixelSize) * static_cast<float>(face_->face->descender); }

float Font::lineHeight(int pixelSize) { return designScale(pixelSize) * static_cast<float>(face_->face->height); }

// Pixels per design unit: with 2048 units per em, size 32 gives 1/64, so an ascender of 1536 units
// becomes 24 pixels.
float Font::designScale(int pixelSize) const {
    const FT_UShort units = face_->face->units_per_EM;
    return static_cast<float>(std::max(1, pixelSize)) / static_cast<float>(units > 0 ? units : 2048);
}

// Fills shelves from left to right, each as tall as its tallest glyph, with a one pixel gap. On a
// fresh atlas a glyph 10 wide lands at x 1 and the next at x 12. On false, x and y are left
// untouched.
bool Font::place(int width, int height, int& x, int& y) {
    if (shelfX_ + width + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + 1 > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

// Clearing the map ends the life of every Glyph reference handed out so far. Only alpha is wiped,
// since the colour bytes must stay white.
void Font::startAtlasAfresh() {
    glyphs_.clear();
    auto& px = atlas_->editPixels();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
    shelfX_ = 1;
    shelfY_ = 1;
    shelfHeight_ = 0;
    ++generation_;
    Log::info("Font: glyph atlas full; started afresh (generation " + std::to_string(generation_) + ")");
}

const Glyph& Font::glyph(char32_t codePoint, int pixelSize) {
    // Sizes 256 and 300 therefore share one map entry.
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    const auto key = std::make_pair(codePoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    setSize(pixelSize);
    FT_UInt index = FT_Get_Char_Index(face_->face, codePoint);
    if (index == 0 && codePoint != U'\uFFFD') index = FT_Get_Char_Index(face_->face, U'\uFFFD');
    // Light hinting snaps only vertically, so the shapes keep the unhinted widths that the
    // advances below are.
    if (FT_Load_Glyph(face_->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face_->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.width = static_cast<int>(bitmap.width);
        g.height = static_cast<int>(bitmap.rows);
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        // Unhinted and unrounded: an advance in whole pixels of a small size would add up to a
        // text wider on screen than it measures at the canvas's reference size.
        g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        int x = 0, y = 0;
        if (g.width > 0 && g.height > 0) {
            bool placed = place(g.width, g.height, x, y);
            // With no glyphs stored the atlas is already blank, and starting afresh would gain no
            // room.
            if (!placed && !glyphs_.empty()) {
                // Texts in use lay themselves out again on the fresh atlas.
                startAtlasAfresh();
                placed = place(g.width, g.height, x, y);
            }
            if (placed) {
                auto& px = atlas_->editPixels();
                for (int row = 0; row < g.height; ++row) {
                    for (int col = 0; col < g.width; ++col) {
                        // Rows in the bitmap are pitch bytes apart, which can be more than its
                        // width; + 3 picks the alpha byte.
                        px[(static_cast<size_t>(y + row) * kAtlasSize + x + col) * 4 + 3] =
                            bitmap.buffer[row * bitmap.pitch + col];
                    }
                }
                g.uvMin = {static_cast<float>(x) / kAtlasSize, static_cast<float>(y) / kAtlasSize};
                g.uvMax = {static_cast<float>(x + g.width) / kAtlasSize, static_cast<float>(y + g.height) / kAtlasSize};
            } else {
                Log::warning("Font: a glyph larger than the atlas draws as a space");
                // The advance is kept, so the text after it does not shift.
                g.width = g.height = 0;
            }
        }
    }
    // A glyph that failed to load is stored too, empty and with no advance, so it is not tried
    // again.
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
