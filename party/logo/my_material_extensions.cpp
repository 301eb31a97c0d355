/*
 * Looks up the blend factors, depth write, keyword and render queue for a blend mode number, then
 * applies the result to a material. The lookup touches no material, and the material call takes
 * from it only whether the mode counts as transparent, handing the full setup back to the caller.
 */
#include "party/logo/my_material_extensions.h"

namespace vorn {

BlendSetup MyMaterialExtensions::setupFor(int blendMode) {
    BlendSetup setup;
    setup.mode = static_cast<float>(blendMode);
    switch (static_cast<BlendMode>(blendMode)) {
        case BlendMode::Opaque: break;
        case BlendMode::Cutout:
            setup.keywords = {"_ALPHATEST_ON"};
            setup.renderQueue = 2450;
            break;
        case BlendMode::Fade:
            setup.srcBlend = 5;
            setup.dstBlend = 10;
            setup.zWrite = 0;
            setup.keywords = {"_ALPHABLEND_ON"};
            setup.renderQueue = 3000;
            break;
        case BlendMode::Transparent:
            // The source factor stays at its default of 1 because premultiplied colours already
            // contain their alpha.
            setup.dstBlend = 10;
            setup.zWrite = 0;
            setup.keywords = {"_ALPHAPREMULTIPLY_ON"};
            setup.renderQueue = 3000;
            break;
        default: setup.known = false; break;
    }
    return setup;
}

BlendSetup MyMaterialExtensions::mySetupMaterialWithBlendMode(engine::Material& material, int blendMode) {
    BlendSetup setup = setupFor(blendMode);
    // Queue 3000 is shared by Fade and Transparent alone, so Opaque at -1 and Cutout at 2450 clear
    // the flag.
    if (setup.known) material.transparent = setup.renderQueue == 3000;
    return setup;
}

}  // namespace vorn
