#pragma once
// The party's flag in a 3D scene: a cloth that waves on its pole, showing either the
// generated flag of a custom party ("custom") or a real party's ready-made flag. A flag set
// to "custom" follows the shared flag material, so it shows the new picture as soon as a
// generation finishes.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace vorn {

class PartyFlag : public engine::Component {
public:
    // The shared flag material's main texture.
    static std::shared_ptr<engine::Texture>& flagMaterialTexture();

    // A flag on a pole (the model library's) under `parent`, waving, with this component.
    static PartyFlag* create(engine::GameObject* parent, float poleHeight = 3.0f);

    // "custom": the generated flag; anything else: the picture "party-flags/" + source.
    void set(std::string_view source);
    void showSecondFlag(bool state);
    const std::string& source() const { return source_; }
    // The picture on the cloth now.
    std::shared_ptr<engine::Texture> shownTexture() const;

    engine::Handle<engine::MeshRenderer> cloth;
    engine::Handle<engine::GameObject> secondFlag;
    float clothWidth = 1.5f;
    float clothHeight = 1.0f;


protected:
    void update() override;

private:
    void wave(float time);
    std::string source_;
    std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace vorn
