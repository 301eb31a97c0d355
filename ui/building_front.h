#pragma once
// The headquarters building's street front: a wall with windows (some lit) over every floor and
// the entrance at the bottom. From far away it closes the building; nearer, or while building,
// it fades out so the rooms show. The headquarters and election night both drive it, so it
// asks the screen it stands in through `host` instead of knowing that screen.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/mesh_renderer.h"

namespace vorn {

struct BuildingFrontHost {
    // The front follows the camera only while this holds (the screen's controller is on).
    std::function<bool()> following;
    // While the player builds, the front stays open however far the view.
    std::function<bool()> building;
    // The steps of the added-floor cut-scene: the controller off and the whole building in
    // view; the roof raised to the new top; the controller on and the floors rebuilt.
    std::function<void()> beginFloorCutScene;
    std::function<void(int floors)> raiseRoof;
    std::function<void()> endFloorCutScene;
};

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
    BuildingFrontHost host;
    // The building's units: a floor's height and the half width of the front.
    float floorHeight = 4.0f;
    float halfWidth = 18.5f;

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
