/*
 * Turns presses and drags into a value and shows it through the anchors of two optional
 * rectangles. A pointer position becomes a fraction of the slider's width, then a value; setValue
 * alone stores it and tells the listeners. Nothing is redrawn there: lateUpdate reads the value
 * back, so a changed range moves the fill and handle too.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"

namespace engine {

void Slider::setValue(float value) {
    // The bounds are sorted because std::clamp needs the low one first; a range from 10 down to 0
    // therefore works.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    // Calls go through a copy, so a listener may register another one without invalidating this
    // loop.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::setFromScreen(Vector2 screen) {
    auto* rt = getComponent<RectTransform>();
    if (!rt || !isInteractable()) return;
    const Rect r = rt->rect();
    const Vector2 local = rt->screenToLocal(screen);
    if (r.width > 0) setNormalizedValue((local.x - r.x) / r.width);
}

void Slider::onPointerDown(PointerEventData& event) {
    Selectable::onPointerDown(event);
    setFromScreen(event.position);
}

void Slider::onDrag(PointerEventData& event) { setFromScreen(event.position); }

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->setAnchors({0, fill->anchorMin().y}, {t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->setAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
    }
}

void Slider::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    fillRect = map.map(fillRect);
    handleRect = map.map(handleRect);
}

}  // namespace engine
