#pragma once
// The root of a screen-space UI. Its size is the screen's divided by a scale factor taken
// from the reference resolution (1920x1080): `match` 0 follows the width, 1 the height, and
// values between blend the two logarithmically; `expand` takes the smaller of the two, so the
// canvas is never narrower or shorter than the reference (a phone's wide screen keeps its
// height). Canvases draw over the 3D scene in ascending `sortingOrder`.
#include "engine/core/component.h"

namespace engine {

class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    Vector2 referenceResolution{1920.0f, 1080.0f};
    float match = 0.5f;
    bool expand = false;
    int sortingOrder = 0;

    float scaleFactor() const;
    // Sizes the root to the screen and places every rect transform below it.
    void layout();

    // The canvas an object draws on (the nearest one above it, itself included).
    static Canvas* of(const GameObject& object);
};

}  // namespace engine
