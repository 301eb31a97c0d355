/*
 * Builds and caches the quad mesh of a text in the scene. The setters mark the layout dirty, and
 * mesh() does the work when next asked: it decodes the text, lays it out around the object's
 * origin and makes two triangles per glyph.
 */
#include "engine/render/world_text.h"

#include "engine/render/utf8.h"

namespace engine {
namespace {
// World units are small; glyphs are rasterised at this many pixels per unit.
constexpr float kPixelsPerUnit = 64.0f;
}  // namespace

void WorldText::setText(std::string_view text) {
    // Setting the same text again costs no rebuild.
    if (text_ == text) return;
    text_ = std::string(text);
    dirty_ = true;
}

void WorldText::setFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    dirty_ = true;
}

void WorldText::setFontSize(float size) {
    fontSize_ = size;
    dirty_ = true;
}

void WorldText::setAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    dirty_ = true;
}

void WorldText::setWidth(float width) {
    width_ = width;
    dirty_ = true;
}

std::shared_ptr<Texture> WorldText::atlas() const { return font_ ? font_->atlas() : nullptr; }

std::shared_ptr<Mesh> WorldText::mesh() {
    if (!font_) font_ = Font::defaultFont();
    if (!font_) return nullptr;
    // The atlas can restart because of another text using the same font, so an unchanged text must
    // rebuild too when the generation differs.
    if (!dirty_ && mesh_.mesh && generation_ == font_->atlasGeneration()) return mesh_.mesh;
    TextLayoutSettings s;
    s.fontSize = fontSize_;
    s.pixelsPerUnit = kPixelsPerUnit;
    s.alignment = alignment_;
    s.wrap = width_ > 0;
    // Centred on the origin: width 4 spans -2 to 2. With width 0 the box is a line at x = 0, so
    // left-aligned text starts there and right-aligned text ends there.
    s.box = {-width_ * 0.5f, -fontSize_ * 0.5f, width_, fontSize_};
    const TextLayout layout = layoutText(*font_, decodeUtf8(text_), s);
    generation_ = layout.atlasGeneration;
    MeshData data;
    for (const auto& q : layout.quads) {
        const Vector3 n{0, 0, -1};
        // uvMin is the glyph's top-left, so the bottom corners take uvMax.y.
        const auto a = data.addVertex({q.min.x, q.min.y, 0}, n, {q.uvMin.x, q.uvMax.y});
        const auto b = data.addVertex({q.max.x, q.min.y, 0}, n, {q.uvMax.x, q.uvMax.y});
        const auto c = data.addVertex({q.max.x, q.max.y, 0}, n, {q.uvMax.x, q.uvMin.y});
        const auto d = data.addVertex({q.min.x, q.max.y, 0}, n, {q.uvMin.x, q.uvMin.y});
        data.addTriangle(a, b, c);
        data.addTriangle(a, c, d);
    }
    // Refills the existing mesh, so holders of the pointer see the new text.
    if (mesh_.mesh) mesh_.mesh->setData(std::move(data));
    else mesh_.mesh = Mesh::create(std::move(data));
    dirty_ = false;
    return mesh_.mesh;
}

}  // namespace engine
