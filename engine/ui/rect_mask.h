#pragma once
// Clips everything below it to its rectangle, for drawing and for pointer hits
// (the viewport of a scroll view).
#include "engine/core/component.h"

namespace engine {

class RectMask : public Component {
public:
    RectMask() = default;
    RectMask(const RectMask&) = default;
};

}  // namespace engine
