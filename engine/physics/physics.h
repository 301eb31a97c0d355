#pragma once
// The scene's physics as game code sees it: gravity and ray casts. Bodies and colliders
// are components (rigidbody.h, collider.h); the simulation steps once per fixed step and
// therefore stands still while the time scale is 0.
#include <cstdint>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"

namespace engine {

class Collider;
class Rigidbody;

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

struct RaycastHit {
    Handle<Collider> collider;
    Handle<GameObject> gameObject;
    Handle<Rigidbody> rigidbody;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

class Physics {
public:
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    // Gravity belongs to the active scene: a newly loaded scene starts with the default.
    static Vector3 gravity();
    static void setGravity(Vector3 gravity);

    // The nearest collider hit within `maxDistance` whose object's layer is in `layerMask`.
    // Triggers are skipped unless `hitTriggers`.
    static std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                             LayerMask layerMask = kAllLayers, bool hitTriggers = false);

    // Whether colliders of two layers meet at all (contacts and triggers; ray casts choose
    // their layers themselves). All layers meet unless told otherwise. A collider takes its
    // object's layer when it joins the world; pairs already touching go on until they part.
    static void setLayersCollide(int layerA, int layerB, bool collide);
    static bool layersCollide(int layerA, int layerB);

    // Runs one simulation step of `seconds` now and delivers its events. The frame loop calls
    // this at every fixed step; tests may too.
    static void step(float seconds);
};

}  // namespace engine
