#pragma once
// The player's bus: a dynamic body that follows the road by the road search, at the speed
// the throttle gives, steered by the controls' horizontal axis, with the chasing camera, the
// crash damage and the five play modes (getting ready, driving, rival race, escort, arrived).
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/vector.h"
#include "engine/physics/contact.h"
#include "engine/tween/tween.h"
#include "minigames/road/road_rules.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace vorn {

class Tabela;
class TouchController;
class Vehicles;
class VornAudioSource;

class Bus : public engine::Component, public engine::ContactListener {
public:
    enum PlayState { kPrepare = 0, kPlay = 1, kChallange = 2, kPolice = 3, kArrived = 4 };
    // Where the side camera comes down to, in the bus's frame, and the point it keeps in view.
    struct SideView {
        engine::Vector3 position;
        engine::Vector3 lookAt;
    };

    engine::Handle<Vehicles> owner;
    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::Camera> sideCam;
    engine::Handle<engine::GameObject> target;
    engine::Handle<TouchController> controller;
    engine::Handle<engine::Rigidbody> rBody;
    RoadRules::SpeedLaw law;
    int nodeSensitivity = 10;
    float backDistance = 5;
    float targetHeight = 3;
    float camHeight = 5;
    float targetLerp = 0.1f;
    float camLerp = 0.1f;
    float calcSpeed = 0;
    float slideLatency = 1;
    float slideSpeed = 1;
    engine::Vector3 camAdd{0, 5, 0};
    engine::Vector3 targetAdd{0, 0, 0};
    engine::Handle<engine::GameObject> frontBody;
    engine::Handle<engine::GameObject> myBus;
    engine::Handle<engine::GameObject> rivalBus;
    engine::Handle<engine::GameObject> policeEscort;
    engine::Handle<Tabela> tabela;
    engine::Handle<VornAudioSource> engineSound, crashSound, crashLiteSound, breakSound, policeSound;
    std::vector<engine::Handle<engine::GameObject>> wheels;
    // Getting ready: from behind and above, over the bus along the road it is about to take.
    SideView openingView{{0, 6, -20}, {0, 1.5f, 12}};
    // Races and escorts: beside the bus, level with it, both vehicles side by side in view.
    SideView besideView{{-9.5f, 2.6f, 0}, {0, 1.6f, 0}};

    float slide = 0;
    float speed = 1;
    float distance = 0;
    float busDistance = 0;
    float resumeDistance = 30;
    int playState = kPrepare;
    RoadRules::LapCounter lap;
    bool isGrounded = true;

    void changePlayMode(std::string_view mode);
    void changeCamera(std::string_view mode);
    void resetDistance(float distance, float slide);
    void crash(float divisor, float shake, bool lite);
    // Point 0 on the road at the bus, point 1 `back` behind, point 2 `ahead` in front.
    std::array<engine::Vector3, 3> getClosestPointsOfRoad(int steps, engine::Vector3 position, float back, float ahead);
    bool shaking() const { return shaking_; }

    void onContactBegin(const engine::Contact& contact) override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;

protected:
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    engine::Routine shake(float strength);
    engine::Routine escortTimer();
    void face(engine::Vector3 aim, bool atOnce);
    SideView sideView_;
    float guideYaw_ = 0;
    engine::Vector3 prevRbodyPos_{};
    bool shaking_ = false;
    bool loggedFinito_ = false;
    // Parts of the bus inside the ground trigger: the trigger reports each part.
    int groundedParts_ = 0;
    std::vector<engine::Vector3> points_;
};

}  // namespace vorn
