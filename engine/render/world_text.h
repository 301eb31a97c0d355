#pragma once
// A text shown in the 3D scene, in the object's xy plane, read from the -z side (as a
// camera looking along +z sees it). Sizes are world units.
#include <memory>
#include <string>

#include "engine/core/text_component.h"
#include "engine/core/tween_targets.h"
#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/text_layout.h"

namespace engine {

class WorldText : public TextComponent, public ColorTarget {
public:
    WorldText() = default;
    WorldText(const WorldText&) = default;

    const std::string& text() const override { return text_; }
    void setText(std::string_view text) override;
    Color color() const override { return color_; }
    void setColor(Color color) override { color_ = color; }

    void setFont(std::shared_ptr<Font> font);
    void setFontSize(float size);
    void setAlignment(TextAnchor alignment);
    // Wrapping width in world units; 0 keeps every line whole.
    void setWidth(float width);

    // The glyph mesh (rebuilt after a change) and the atlas it samples; null without a font.
    std::shared_ptr<Mesh> mesh();
    std::shared_ptr<Texture> atlas() const;

private:
    std::string text_;
    Color color_ = Color::white();
    std::shared_ptr<Font> font_;
    float fontSize_ = 1.0f;
    float width_ = 0.0f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    // A copied text builds its own mesh rather than sharing (and rewriting) the original's.
    struct OwnMesh {
        std::shared_ptr<Mesh> mesh;
        OwnMesh() = default;
        OwnMesh(const OwnMesh&) {}
        OwnMesh& operator=(const OwnMesh&) {
            mesh.reset();
            return *this;
        }
    };
    OwnMesh mesh_;
    bool dirty_ = true;
    int generation_ = 0;  // of the atlas the mesh samples
};

}  // namespace engine
