#pragma once
// The road trip of one road screen: the four lanes of traffic and their recycling around
// the bus, the rival party's buses and their races, the police escort's clear road, the
// vote reactions and the settlement of the visit. Registered as `instance` while it lives.
#include <array>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/vector.h"
#include "minigames/road/road_rules.h"

namespace services {
class RoadMesh;
}

namespace vorn {

class Bus;
class OtherVehicle;

// The level record of "miniGames"."visit"."levels", with the limits the trip relies on.
struct VisitLevel {
    int traffic = 3;
    float minAddDist = 35;
    float maxAddDist = 55;
    int rivalCount = 0;
    float time = 60;
    float taptapAddSpeed = 1.4f;
    float passRivalAddVotes = 5;
    // The level at `index` (0-based, clamped to the levels there are); a lane of fewer than
    // three vehicles is raised to three with a warning, since recycling needs three.
    static VisitLevel fromContent(int index);
};

class Vehicles : public engine::Component {
public:
    static engine::Handle<Vehicles> instance;
    static constexpr int kMinTraffic = 3;
    // Backward recycling never puts a vehicle's body this close to the bus along the road.
    static constexpr float kBusClearance = 15.0f;

    engine::Handle<services::RoadMesh> road;
    engine::Handle<Bus> bus;
    float cityDistance = 500;
    float roadDistance = 0;
    VisitLevel levelJson;
    std::array<std::vector<engine::Handle<OtherVehicle>>, RoadRules::kLaneCount> allVehicles;
    float minAddDist = 35;
    float maxAddDist = 55;
    bool isPlaying = false;
    JsonNode rivalJson;
    std::vector<engine::Handle<engine::GameObject>> escortWheels;
    std::array<bool, RoadRules::kLaneCount> firstCarPassed{};
    int rivalLeft = 30;
    int totalRivals = 2;
    // Traffic vehicles live on this layer, which does not meet the road's ground trigger.
    int trafficLayer = 0;

    // Set-up: the level, the rival and the bus's speeds, then the start after 3 s.
    void setUp();
    void onStartClick();
    engine::Routine startRoad();
    void checkAll();
    void onToggleChallangeCam();
    void prepareSideView();
    void finishSideView();
    void changeCarWithRivalBus(OtherVehicle& vehicle, bool toRival);
    engine::Vector3 roadPosition(float distance) const;
    // The road's right at `distance`, level with the ground.
    engine::Vector3 roadRight(float distance) const;
    void love(OtherVehicle& vehicle, bool positive);
    void onPauseClick();
    // Every vehicle of every lane, rearmost first per lane.
    std::vector<OtherVehicle*> traffic() const;
    // The number of forward recyclings so far, for tests and the bot.
    int forwardRecyclings() const { return forwardRecyclings_; }
    // Vote reactions shown so far: vehicles overtaken cleanly, and touched.
    int overtakes() const { return overtakes_; }
    int touches() const { return touches_; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    engine::Routine begin();
    OtherVehicle* createVehicle(int lane, int row, float distance);
    void recycle(int lane);
    float gap() const;

    int forwardRecyclings_ = 0;
    int overtakes_ = 0;
    int touches_ = 0;
};

}  // namespace vorn
