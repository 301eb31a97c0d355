#pragma once
// A vehicle of the traffic: a kinematic body driven along its lane by distance, which makes
// way for a police car, reacts with votes when the bus overtakes or touches it, and stops
// after an accident. A rival party's bus in the traffic is one of these dressed as a bus.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"

namespace vorn {

class Vehicles;

class OtherVehicle : public engine::Component {
public:
    static constexpr float kEndDistance = 6.0f;

    engine::Handle<Vehicles> owner;
    float slide = 0;
    float speed = 1;
    float distance = 0;
    int laneId = 0;
    int rowId = 0;
    float avoidSlide = 0;
    float slideStart = 0;
    bool loveDecision = false;
    bool lover = false;
    bool loving = false;
    bool isRivalBus = false;
    bool accident = false;

    void init(Vehicles& owner, float distance, float speed, float slide);
    // Puts the body on its lane at `distance`; smoothed, it turns only part of the way.
    void setTransfom(bool smooth);
    void love(bool positive);
    void avoid(bool makeWay, bool force);
    // The model under "model": a car of the traffic, or the rival party's bus.
    void dress(bool rivalBus);
    void selfDestroy();

protected:
    void fixedUpdate() override;
};

}  // namespace vorn
