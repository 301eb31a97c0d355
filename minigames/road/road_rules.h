#pragma once
// The road trip's rules without a scene: where a distance lies on the loop, the bus's speed
// law, crash damage, the lap count of the road search, the steering value of each scheme and
// the time label. The components of the road screens call these.
#include <string>

#include "party/menu/controller_type.h"

namespace vorn {

struct RoadRules {
    static constexpr float kDirectionMinMax = 40.0f;
    static constexpr int kLaneCount = 4;
    static constexpr float kLanePositions[kLaneCount] = {-5, -2, 2, 5};
    static constexpr float kAvoidLanes[kLaneCount] = {-2, 0, 3, 6};

    // A distance brought onto a loop of length `length`: negative distances count back from
    // the end, and the start itself is nudged to 0.001 (the road has no point at 0).
    static float roadPosition(float distance, float length);

    // Traffic of lane i drives at 30 - 6 i, and 6 slower while it makes way.
    static float laneSpeed(int lane) { return 30.0f - 6.0f * static_cast<float>(lane); }
    static float avoidSpeed(int lane) { return 30.0f - (6.0f * static_cast<float>(lane) + 6.0f); }

    struct SpeedLaw {
        float minSpeed = 15;
        float maxSpeed = 50;
        float acceleration = 0.15f;
        float slowdown = 0.05f;
        float breakForce = 0.5f;
        // The speed after one step of `dt` with the throttle axis `v` (1 gas, 0 coast, < 0 brake).
        float next(float speed, float v, float dt) const;
    };

    // A rival race: 10 s of tapping, then 3 s of the result; the trip's clock runs on.
    static constexpr float kRaceSeconds = 13.0f;

    // The seconds a clean drive of `cityDistance` takes at full throttle from `minSpeed`.
    static float driveSeconds(float cityDistance, const SpeedLaw& law);

    // The health after a crash at `speed` with divisor `q`: at least 1 × q is lost.
    static float crashHealth(float health, float speed, float q);

    // The lap offset of the road search: grows by the point count each time the nearest point
    // index falls. Only a fall of more than half the points is a lap; a smaller one is the
    // search jittering back (or the bus reversing) and is no lap.
    struct LapCounter {
        int prevClosestId = 0;
        int curentClosestId = 0;
        void reset() { prevClosestId = 0; }
        // The laps that a road distance has behind it, for driving on from there: the search
        // then reads that distance back, not the distance on the lap it last counted.
        void placeAt(float distance, float length, int pointCount);
        void observe(int closest, int pointCount);
    };

    // The steering value of the slider and arrow schemes from the raw value, and of the tilt
    // scheme from the gravity's x component.
    static float slideSteering(float mSlide, float sense);
    static float gyroSteering(float gravityX);
    // The wheel's steering value from its picture's local z angle.
    static float directionSteering(float z);
    // The wheel's turn while dragged: the finger's angle now less the angle it was grabbed at,
    // brought into -180..180 and clamped to the steering range.
    static float wheelAngle(float angleNow, float grabbedAt);

    // "{0:00}:{1:00}:{2:00}": whole minutes, seconds and hundredths.
    static std::string timeLabel(float seconds);
};

}  // namespace vorn
