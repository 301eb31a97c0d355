/*
 * Turns distances, speeds, crashes and control input into the numbers the road trip runs on. The
 * functions depend only on their arguments; LapCounter alone carries state from one call to the
 * next. Odd input such as a zero length or a zero top speed gets a fallback value instead of an
 * error.
 */
#include "minigames/road/road_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorn {

float RoadRules::roadPosition(float distance, float length) {
    if (length <= 0) return 0.001f;
    // fmod keeps the dividend's sign: on a loop of 1000, -30 gives 970, while -1000 gives 1000,
    // which the next line folds to 0.
    float r = distance >= 0 ? std::fmod(distance, length) : length + std::fmod(distance, length);
    if (r >= length) r -= length;
    return r == 0 ? 0.001f : r;
}

float RoadRules::SpeedLaw::next(float speed, float v, float dt) const {
    auto lerp = [](float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); };
    if (v > 0) {
        speed = lerp(speed, v * maxSpeed, dt * acceleration);
    } else {
        // Braking at v = -1 aims at -minSpeed, so the speed falls fast, but the clamp below stops
        // it at minSpeed.
        speed = lerp(speed, v * minSpeed, dt * (v < 0 ? breakForce : slowdown));
    }
    // The inner max keeps the bounds in order, as std::clamp needs.
    return std::clamp(speed, minSpeed, std::max(minSpeed, maxSpeed));
}

float RoadRules::driveSeconds(float cityDistance, const SpeedLaw& law) {
    const float cruise = std::max(law.maxSpeed, law.minSpeed);
    if (cruise <= 0) return 0;
    // The speed closes on the top speed at the rate `acceleration`; that lag adds to the drive.
    const float lag = law.acceleration > 0 ? (cruise - law.minSpeed) / (cruise * law.acceleration) : 0;
    return cityDistance / cruise + lag;
}

float RoadRules::crashHealth(float health, float speed, float q) { return health - std::max(1.0f, speed / 15.0f) * q; }

void RoadRules::LapCounter::observe(int closest, int pointCount) {
    // With 100 points, 98 to 2 adds 100; 50 to 48 adds nothing.
    if (closest < prevClosestId && prevClosestId - closest > pointCount / 2) curentClosestId += pointCount;
    prevClosestId = closest;
}

void RoadRules::LapCounter::placeAt(float distance, float length, int pointCount) {
    prevClosestId = 0;
    curentClosestId = length > 0 ? pointCount * static_cast<int>(std::floor(std::max(0.0f, distance) / length)) : 0;
}

float RoadRules::slideSteering(float mSlide, float sense) {
    return std::clamp(mSlide * sense, -kDirectionMinMax, kDirectionMinMax);
}

float RoadRules::gyroSteering(float gravityX) { return std::clamp(gravityX * 200.0f, -kDirectionMinMax, kDirectionMinMax); }

// A picture angle of 330 gives 30, and 30 gives -30.
float RoadRules::directionSteering(float z) { return std::fabs(z) <= 180.0f ? -z : 360.0f - z; }

float RoadRules::wheelAngle(float angleNow, float grabbedAt) {
    float angle = angleNow - grabbedAt;
    // From 170 to -170 the difference is -340, which becomes a turn of 20.
    if (angle < -180.0f) angle += 360.0f;
    if (angle > 180.0f) angle -= 360.0f;
    return std::clamp(angle, -kDirectionMinMax, kDirectionMinMax);
}

std::string RoadRules::timeLabel(float seconds) {
    const int minutes = static_cast<int>(seconds / 60.0f);
    const int whole = static_cast<int>(seconds) % 60;
    // A hair over, so 75.5 s is 50 hundredths however the product rounds.
    const int hundredths = static_cast<int>(seconds * 100.0f + 1e-3f) % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, whole, hundredths);
    return text;
}

}  // namespace vorn
