/*
 * Builds cars from a table of proportions: a Shape gives the key dimensions, the mesh functions
 * turn them into outlines and boxes, and buildShell hangs the results and four wheels below one
 * root. The ordinary car is just that shell, while the police and guard cars add their extras to
 * it afterwards. Mesh keys carry the shape's name but no colour, so cars of one style can share
 * meshes whatever their paint. Positions are in metres, with z measured from the middle of the
 * car.
 */
#include "models/car.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"
#include "models/wheel.h"

namespace models {

using engine::GameObject;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

namespace {

// Filled by position in the tables below, so the order of the fields must not change. `axle` is
// the distance of either axle from the middle: 1.35 on the sedan puts the axles 2.7 m apart.
// `belt` is the height where body and glass meet.
struct Shape {
    const char* key;
    float length, width, wheelRadius, axle, floor, belt, roof;
    // Along z: where the windscreen meets the bonnet and the roof, and where the rear glass
    // meets the roof and the boot.
    float screenBottom, screenTop, rearTop, rearBottom;
};

constexpr Shape kSedan{"sedan", 4.5f, 1.8f, 0.33f, 1.35f, 0.3f, 0.95f, 1.45f, 1.05f, 0.3f, -0.95f, -1.7f};
constexpr Shape kSuv{"suv", 4.7f, 1.9f, 0.38f, 1.45f, 0.38f, 1.12f, 1.8f, 1.25f, 0.6f, -2.1f, -2.3f};

const Shape& shapeOf(CarStyle style) { return style == CarStyle::Suv ? kSuv : kSedan; }

// Gives for example "car.sedan.body". Two shapes with the same `key` would ask for the same
// meshes.
std::string key(const Shape& shape, const char* part) { return std::string("car.") + shape.key + "." + part; }

// Appends a wheel cutout to the underside, from rear to front: down at the floor, over a half
// circle around the wheel's centre, and back to the floor. On the sedan r is 0.396, so the front
// arch spans z 0.954 to 1.746 and peaks at y 0.726.
void addArch(std::vector<Vector2>& outline, const Shape& s, float axle) {
    const float r = s.wheelRadius * 1.2f;
    outline.push_back({axle - r, s.floor});
    for (int step = 0; step <= 6; ++step) {
        const float angle = std::numbers::pi_v<float> * (1.0f - step / 6.0f);
        outline.push_back({axle + r * std::cos(angle), s.wheelRadius + r * std::sin(angle)});
    }
    outline.push_back({axle + r, s.floor});
}

MeshData bodyMesh(const Shape& s) {
    const float half = s.length * 0.5f;
    // The outline holds (z, y) points and runs forward along the floor, up the nose and back over
    // the bonnet and boot. The rear arch must therefore be added before the front one, or the
    // outline would cross itself. The roof and glass outlines go round in the same direction.
    std::vector<Vector2> lower{{-half, s.floor}};
    addArch(lower, s, -s.axle);
    addArch(lower, s, s.axle);
    lower.insert(lower.end(), {{half, s.floor},
                               {half, s.belt - 0.28f},
                               {half - 0.12f, s.belt - 0.06f},
                               {s.screenBottom, s.belt},
                               {s.rearBottom, s.belt},
                               {-half, s.belt - 0.08f}});
    MeshBuilder body;
    body.profile(lower, s.width);
    // The roof panel over the glass, and the pillars between the doors.
    const std::vector<Vector2> roof{{s.screenTop + 0.05f, s.roof - 0.02f}, {s.screenTop - 0.02f, s.roof + 0.04f},
                                    {s.rearTop + 0.02f, s.roof + 0.04f}, {s.rearTop - 0.05f, s.roof - 0.02f}};
    // Across the sedan the body is 1.8 m, the roof 1.64 and the glass 1.56, so the roof overhangs
    // the glass by 0.04 m on each side.
    body.profile(roof, s.width - 0.16f);
    const float pillarZ = (s.screenTop + s.rearTop) * 0.5f;
    for (int side = -1; side <= 1; side += 2) {
        // The pillar fills that overhang exactly: on the sedan it reaches from the glass at x 0.78
        // to the roof's edge at 0.82.
        body.box({0.04f, s.roof - s.belt, 0.12f}, {side * (s.width * 0.5f - 0.1f), (s.roof + s.belt) * 0.5f, pillarZ});
    }
    return body.build();
}

MeshData glassMesh(const Shape& s) {
    // Shares its corners with the body at the belt; its top edge is covered by the roof panel,
    // which starts 0.02 m lower.
    const std::vector<Vector2> cabin{{s.screenBottom, s.belt}, {s.screenTop, s.roof}, {s.rearTop, s.roof}, {s.rearBottom, s.belt}};
    return MeshBuilder().profile(cabin, s.width - 0.24f).build();
}

MeshData trimMesh(const Shape& s) {
    const float half = s.length * 0.5f;
    MeshBuilder trim;
    // The bumpers stand out 0.04 m beyond the ends of the body and 0.02 m beyond each side.
    trim.box({s.width + 0.04f, 0.18f, 0.12f}, {0, s.floor + 0.12f, half - 0.02f});
    trim.box({s.width + 0.04f, 0.18f, 0.12f}, {0, s.floor + 0.12f, -half + 0.02f});
    trim.box({s.width * 0.45f, 0.12f, 0.03f}, {0, s.belt - 0.22f, half + 0.005f});
    for (int side = -1; side <= 1; side += 2) {
        trim.box({0.14f, 0.08f, 0.12f}, {side * (s.width * 0.5f + 0.05f), s.belt + 0.06f, s.screenBottom - 0.15f});
    }
    return trim.build();
}

MeshData lampsMesh(const Shape& s, bool front) {
    const float half = s.length * 0.5f;
    MeshBuilder lamps;
    for (int side = -1; side <= 1; side += 2) {
        // The tail is upright at lamp height, so the rear lamps are centred behind it to show. The
        // nose already slopes back there, so the front ones can be centred slightly inside its
        // foremost point.
        lamps.box({0.32f, 0.1f, 0.04f}, {side * (s.width * 0.5f - 0.25f), s.belt - 0.14f, front ? half - 0.01f : -half - 0.01f});
    }
    return lamps.build();
}

GameObject* buildShell(GameObject* parent, const char* name, const Shape& s, engine::Color paint, engine::Color glass) {
    GameObject* root = GameObject::create(name, parent);
    // The shell is boxes and extruded outlines only.
    addPart(*root, "Body", SharedMeshes::getClosed(key(s, "body"), [&] { return bodyMesh(s); }), paint);
    addPart(*root, "Windows", SharedMeshes::getClosed(key(s, "glass"), [&] { return glassMesh(s); }), glass);
    addPart(*root, "Trim", SharedMeshes::getClosed(key(s, "trim"), [&] { return trimMesh(s); }), palette::kTrim);
    addGlowingPart(*root, "Headlights", SharedMeshes::getClosed(key(s, "head"), [&] { return lampsMesh(s, true); }), palette::kHeadlight);
    addGlowingPart(*root, "TailLights", SharedMeshes::getClosed(key(s, "tail"), [&] { return lampsMesh(s, false); }), palette::kTailLight);
    GameObject* wheels = addNode(*root, "Wheels");
    // `track` takes half the wheel's width off half the car's, so a wheel centred on its pivot
    // ends flush with the body side: 0.78 + 0.12 = 0.9 on the sedan. The pivots are at wheelRadius
    // height, which puts the tyres on the ground.
    const float track = s.width * 0.5f - 0.12f, width = 0.24f;
    addWheel(*wheels, "tekerFrontLeft", {-track, s.wheelRadius, s.axle}, s.wheelRadius, width);
    addWheel(*wheels, "tekerFrontRight", {track, s.wheelRadius, s.axle}, s.wheelRadius, width);
    addWheel(*wheels, "tekerRearLeft", {-track, s.wheelRadius, -s.axle}, s.wheelRadius, width);
    addWheel(*wheels, "tekerRearRight", {track, s.wheelRadius, -s.axle}, s.wheelRadius, width);
    return root;
}

// A bar across the roof with two lenses, or (`behindScreen`) a slim one inside the windscreen.
void addLightBar(GameObject& car, const Shape& s, bool red, bool behindScreen) {
    const float z = behindScreen ? s.screenTop - 0.12f : (s.screenTop + s.rearTop) * 0.5f;
    // s.roof + 0.04 is the top of the roof panel in bodyMesh; a change there has to be repeated
    // here.
    const float y = behindScreen ? s.roof - 0.08f : s.roof + 0.04f;
    GameObject* bar = addNode(car, "LightBar", {0, y, z});
    if (!behindScreen) {
        addPart(*bar, "Base", SharedMeshes::get("car.lightbar.base", [] { return MeshBuilder().box({1.1f, 0.07f, 0.26f}, {0, 0.035f, 0}).build(); }),
                palette::kTrim);
    }
    // The lens is modelled around x 0 and shifted when it is placed, so both colours use one mesh.
    // At +/-0.26 the 0.48 m lenses leave a 0.04 m gap, and their underside at 0.07 rests on the
    // base.
    auto lens = SharedMeshes::get(behindScreen ? "car.lightbar.slim" : "car.lightbar.lens", [&] {
        return behindScreen ? MeshBuilder().box({0.3f, 0.06f, 0.06f}, {0, 0, 0}).build()
                            : MeshBuilder().box({0.48f, 0.12f, 0.22f}, {0, 0.13f, 0}).build();
    });
    if (red) addGlowingPart(*bar, "Red", lens, palette::kSirenRed, {-0.26f, 0, 0});
    // Without a red lens the blue one moves to the middle.
    addGlowingPart(*bar, "Blue", lens, palette::kSirenBlue, {red ? 0.26f : 0.0f, 0, 0});
}

MeshData stripesMesh(const Shape& s) {
    MeshBuilder stripes;
    const float half = s.length * 0.5f;
    for (int side = -1; side <= 1; side += 2) {
        // The bands reach 0.015 m out of the body side and 0.005 m into it, which keeps their
        // faces off the paint.
        stripes.box({0.02f, 0.16f, s.length - 0.9f}, {side * (s.width * 0.5f + 0.005f), s.belt - 0.3f, -0.05f});
    }
    stripes.box({s.width * 0.98f, 0.02f, 0.5f}, {0, s.belt + 0.005f, half - 0.45f});
    return stripes.build();
}

}  // namespace

GameObject* buildCar(GameObject* parent, const CarLook& look) {
    return buildShell(parent, "Car", shapeOf(look.style), look.body, palette::kGlass);
}

GameObject* buildPoliceCar(GameObject* parent) {
    GameObject* car = buildShell(parent, "PoliceCar", kSedan, engine::Color::white(), palette::kGlass);
    // The key names no shape because the stripes are always cut for the sedan; another shape would
    // need its own key.
    addPart(*car, "Stripes", SharedMeshes::get("car.police.stripes", [] { return stripesMesh(kSedan); }), palette::kPoliceBlue);
    addLightBar(*car, kSedan, true, false);
    return car;
}

GameObject* buildGuardCar(GameObject* parent) {
    GameObject* car = buildShell(parent, "GuardCar", kSuv, {0.08f, 0.09f, 0.1f}, palette::kTintedGlass);
    addLightBar(*car, kSuv, false, true);
    return car;
}

}  // namespace models
