#pragma once
// The headquarters' street front: a wall with windows (some lit) over every floor and the
// entrance at the bottom. From far away it closes the building; nearer, or while building,
// it fades out so the rooms show.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/mesh_renderer.h"

namespace vorn {

class BuildingFront : public engine::Component {
public:
    static constexpr float distance = -70.0f;
    static engine::Handle<BuildingFront> instance;

    BuildingFront() = default;
    BuildingFront(const BuildingFront&) = delete;

    engine::Handle<engine::GameObject> camTransfom;
    std::vector<engine::Handle<engine::MeshRenderer>> fadeRenderers;
    float tweenDuration = 0.5f;
    bool state = true;

    // The wall over `floors` floors.
    void rebuild(int floors);
    void setState(bool opaque, bool immediate);
    // After a floor was added: the front closes, the roof rises a floor, the rooms are rebuilt.
    void addFloorCutScene();
    float alpha() const { return alpha_; }

protected:
    void awake() override;
    void onDestroy() override;
    void fixedUpdate() override;

private:
    engine::Routine addFloorRoutine();
    void applyAlpha(float alpha);
    float alpha_ = 1.0f;
};

}  // namespace vorn
