#pragma once
// The party's pictures. A real party has them ready-made ("party-icons/<icon>",
// "party-flags/<icon>"); a custom party's are composed from its design choices on a hidden
// rig of layered pictures, photographed by three cameras (logo, flag, bus paint) into render
// textures and read back, one camera per frame so each picture is whole before it is read.
// The results replace the previous ones in CurrentGame::partyLogo, partyFlagTexture and
// customBusTextures (a real party leaves the bus list as it was).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "party/logo/tagged_objects.h"

namespace vorn {

class CustomTextureGenerator : public engine::Component {
public:
    using ResultAction = std::function<void()>;

    // The party's pictures are made for the running game; cleared when another game starts.
    static bool isGenerated;
    // The layer the rig and its cameras use, apart from every screen's own.
    static constexpr int kRigLayer = 30;

    // Creates the rig "CustomTextureGenerator", generates, destroys the rig, then runs `action`.
    static void generate(ResultAction action);
    // Runs the generation on this rig.
    void generateClass(ResultAction action);
    // The generation's steps; the scene form runs them without the log lines.
    engine::Routine steps(bool sceneForm);

    // Builds the rig under `root` (the template "Generators/CustomTextureGenerator").
    static void buildRig(engine::GameObject& root);

    ResultAction resultAction;
    std::vector<engine::Handle<engine::WorldText>> partyShortNameTexts;
    std::vector<TaggedObjects> taggedObjects;
    int iconWidth = 512;
    int iconHeight = 512;
    engine::Handle<engine::Camera> iconCam;
    int flagWidth = 1024;
    int flagHeight = 1024;
    engine::Handle<engine::Camera> flagCam;
    engine::Handle<engine::MeshRenderer> busTextureSecondSkinRawImage;
    int busTextureWidth = 1024;
    int busTextureHeight = 1024;
    engine::Handle<engine::Camera> busTextureCam;


private:
    engine::Routine run();
    // Draws one frame with only `camera` on and reads its target back into a new texture.
    engine::Routine photograph(engine::Camera& camera, bool withAlpha, std::shared_ptr<engine::Texture>& result);
    void applyDesign();
};

}  // namespace vorn
