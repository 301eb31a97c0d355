#pragma once
// Switching a material between opaque, cut-out, fading and transparent drawing. The blend
// factors use the numbering 0 zero, 1 one, 5 source alpha, 10 one minus source alpha; a
// render queue of -1 keeps the shader's own.
#include <set>
#include <string>

#include "engine/render/material.h"

namespace vorn {

enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

struct BlendSetup {
    float mode = 0.0f;
    int srcBlend = 1;
    int dstBlend = 0;
    int zWrite = 1;
    std::set<std::string> keywords;  // the ones switched on
    int renderQueue = -1;
    // False for a mode outside the table: only "_Mode" is set then.
    bool known = true;
};

class MyMaterialExtensions {
public:
    static BlendSetup setupFor(int blendMode);
    // Sets the material to the mode's drawing: the fading and transparent modes blend by
    // alpha and are drawn after the opaque ones; a mode outside the table changes nothing.
    static BlendSetup mySetupMaterialWithBlendMode(engine::Material& material, int blendMode);
};

}  // namespace vorn
