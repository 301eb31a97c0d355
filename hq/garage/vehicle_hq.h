#pragma once
// A vehicle of the convoy from the model library: the campaign bus dressed with the parts
// the garage shows (the document's, with a part being tried on), a police escort car or a
// guard car. A part or category the content no longer has is skipped with a warning.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace vorn {

class VehicleHq : public engine::Component {
public:
    VehicleHq() = default;
    VehicleHq(const VehicleHq&) = default;

    // The bus's "Parts": the mounts of the fitted parts, each part named by its "var".
    engine::Handle<engine::GameObject> itemsRoot;
    // The painted body.
    engine::Handle<engine::MeshRenderer> meshRenderer;

    static VehicleHq* spawnBus(engine::GameObject* _parent);
    static VehicleHq* spawnPolice(engine::GameObject* _parent);
    static VehicleHq* spawnGuardCar(engine::GameObject* _parent);

    // Fits the parts and paint the garage shows now.
    void initBus();
    engine::Material* vehicleMaterial();
};

}  // namespace vorn
