#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider
// (left to right). The fill rectangle stretches to the value, the handle sits at it.
#include <functional>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable, public DragHandler {
public:
    Slider() = default;
    Slider(const Slider&) = default;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    float value() const { return value_; }
    // Clamped into the range and rounded when whole numbers; listeners hear real changes.
    void setValue(float value);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    void onValueChanged(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

protected:
    void lateUpdate() override;
    void onCloned(const CloneMap& map) override;

private:
    void setFromScreen(Vector2 screen);
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
