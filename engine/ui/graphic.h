#pragma once
// Anything a canvas draws: a colour, a tint that buttons set on press, and whether pointer
// hits stop at it. Subclasses emit their quads in local canvas units through the context.
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/tween_targets.h"
#include "engine/render/render_frame.h"

namespace engine {

class RectTransform;

// What a graphic draws into: the overlay list, its object's matrix to screen pixels, the
// alpha of the canvas groups above it and the clip of the masks above it.
struct UiDrawContext {
    OverlayList* list = nullptr;
    Matrix4 toScreen;
    float alpha = 1.0f;
    const PixelRect* clip = nullptr;
    float pixelsPerUnit = 1.0f;

    // Corners and uvs counter-clockwise from the bottom left, in local units.
    void quad(GpuId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color) const;
    void rect(GpuId texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) const;
};

// A mixin rather than a component of its own, so a text can be both a graphic and the
// core's TextComponent; concrete graphics derive from a component and from this.
class Graphic : public ColorTarget {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Graphic& operator=(const Graphic&) = default;

    virtual Component& asComponent() = 0;
    virtual const Component& asComponent() const = 0;
    GameObject& gameObject() const { return asComponent().gameObject(); }
    Transform& transform() const { return asComponent().transform(); }
    bool enabled() const { return asComponent().enabled(); }

    Color color() const override { return color_; }
    void setColor(Color color) override { color_ = color; }
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    // The colour drawn: colour times tint.
    Color drawColor(float alpha) const;

    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Emits this graphic (and its outline, if the object has one).
    void draw(const UiDrawContext& context) const;

protected:
    virtual void populate(const UiDrawContext& context, Color color) const = 0;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

}  // namespace engine
