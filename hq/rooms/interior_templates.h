#pragma once
// The furniture the catalogues name by template ("Interiors/Desks/classic",
// "Interiors/Frames/portrait", ...), built from the model library and a few primitives. Each
// is a piece with its box (a trigger on the "interior" layer, so a press can pick it up),
// tagged "interior"; a desk carries its chair and the spot where its worker stands, a frame
// its canvas, which shows the picture.
#include "engine/core/vector.h"

namespace vorn {

class InteriorTemplates {
public:
    // Pictures hang with their centre this far above their stored height.
    static constexpr float kWallLift = 0.6f;

    static void registerAll();
};

}  // namespace vorn
