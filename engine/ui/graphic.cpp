/*
 * Turns a graphic into screen quads for the overlay list. draw() has the subclass's populate emit
 * the outline copies first, if there are any, and then the graphic itself. What populate sends
 * through rect() or quad() is moved to pixels by the context's matrix and passed on with its clip.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void UiDrawContext::quad(GpuId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color) const {
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = toScreen.multiplyPoint({corners[i].x, corners[i].y, 0});
        screen[i] = {p.x, p.y};
    }
    list->addQuad(texture, screen, uvs, color, clip);
}

void UiDrawContext::rect(GpuId texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) const {
    const Vector2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const Vector2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    quad(texture, corners, uvs, color);
}

Color Graphic::drawColor(float alpha) const {
    // Alphas multiply too: a colour at 0.8, a tint at 0.5 and groups at 0.5 draw at 0.2.
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * alpha};
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

void Graphic::draw(const UiDrawContext& context) const {
    if (auto* outline = gameObject().getComponent<Outline>(); outline && outline->isActiveAndEnabled()) {
        const Vector2 d = outline->effectDistance;
        const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        Color c = outline->effectColor;
        // The outline keeps its own hue but fades along with the graphic.
        c.a *= color_.a * tint_.a * context.alpha;
        for (const auto& o : offsets) {
            UiDrawContext shifted = context;
            // Multiplied on the right, the offset applies before the canvas scale and so is in
            // local units.
            shifted.toScreen = context.toScreen * Matrix4::translation({o.x, o.y, 0});
            populate(shifted, c);
        }
    }
    populate(context, drawColor(context.alpha));
}

}  // namespace engine
