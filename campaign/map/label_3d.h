#pragma once
// A text in the scene that follows another object: every physics step it takes the followed
// object's world position and rotation (the province names ride on their provinces).
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/world_text.h"

namespace vorn {

class Label3D : public engine::Component {
public:
    engine::Handle<engine::WorldText> text;
    engine::Handle<engine::GameObject> followed;

    void init(const std::string& label, engine::GameObject* follow);
    // Takes the followed object's pose now.
    void follow();

protected:
    void fixedUpdate() override { follow(); }
    void onCloned(const engine::CloneMap& map) override;
};

}  // namespace vorn
