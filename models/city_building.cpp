/*
 * Draws city buildings by name from scaled copies of four unit shapes: box, gable, cylinder and
 * ball. buildCityBuilding looks the name up in kinds(), lets the builder found there place its
 * parts through a Kit below a "Body" node, and then scales that node to the wanted footprint. The
 * builders are plain functions that keep no state; the level decides their sizes and counts, and
 * the party's colour comes from the Kit. They rely on the level being limited to 0 to 3
 * beforehand.
 */
#include "models/city_building.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/primitives.h"
#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"

namespace models {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color kWhite{0.93f, 0.93f, 0.9f};
constexpr Color kStone{0.86f, 0.82f, 0.74f};
constexpr Color kBrick{0.72f, 0.42f, 0.32f};
constexpr Color kConcrete{0.7f, 0.7f, 0.68f};
constexpr Color kGrass{0.36f, 0.62f, 0.3f};
constexpr Color kLeaves{0.22f, 0.5f, 0.24f};
constexpr Color kTrunk{0.42f, 0.28f, 0.18f};
constexpr Color kWater{0.35f, 0.62f, 0.85f};
constexpr Color kRed{0.86f, 0.14f, 0.14f};
constexpr Color kWindow{0.2f, 0.28f, 0.38f};
constexpr Color kMetal{0.5f, 0.52f, 0.55f};

// Every part is a shared unit shape scaled to size, so all buildings draw from a few meshes.
class Kit {
public:
    // Keeps only a reference to `root`, which has to outlive the Kit. `party` is public because
    // the builders read it.
    Kit(GameObject& root, Color party) : root_(root), party(party) {}

    // `at` is the middle of the underside. The unit box is centred on its origin, so it is raised
    // by half its height: a block 6 m tall at y 0 gets its centre at y 3. Cylinders work the same
    // way.
    engine::MeshRenderer* box(const char* name, Vector3 size, Vector3 at, Color color) {
        return shape(name, unitBox(), size, {at.x, at.y + size.y * 0.5f, at.z}, color);
    }
    // A gable roof whose ridge runs along x.
    engine::MeshRenderer* gable(const char* name, Vector3 size, Vector3 at, Color color) {
        static const auto build = [] {
            // The triangle already stands on y 0 and is 1 high, so unlike a box the gable is not
            // raised, and size.y is the height of the ridge above `at`.
            return MeshBuilder().profile({{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}}, 1.0f).build();
        };
        return shape(name, SharedMeshes::get("city.gable", build), size, at, color);
    }
    engine::MeshRenderer* cylinder(const char* name, float radius, float height, Vector3 at, Color color) {
        static const auto build = [] { return engine::Primitives::cylinder(0.5f, 1.0f, 10); };
        // The unit cylinder has radius 0.5, so twice the radius is the scale that gives the wanted
        // size. The ball is scaled alike.
        return shape(name, SharedMeshes::get("city.cylinder", build), {2 * radius, height, 2 * radius},
                     {at.x, at.y + height * 0.5f, at.z}, color);
    }
    // Here `at` is the centre, not the underside.
    engine::MeshRenderer* ball(const char* name, float radius, Vector3 at, Color color) {
        static const auto build = [] { return engine::Primitives::sphere(0.5f, 8, 6); };
        return shape(name, SharedMeshes::get("city.ball", build), {2 * radius, 2 * radius, 2 * radius}, at, color);
    }
    void tree(Vector3 at, float height) {
        // The crown spans 0.33 to 0.97 of the height and so swallows the top of the trunk, which
        // ends at 0.45.
        cylinder("trunk", 0.25f, height * 0.45f, at, kTrunk);
        ball("crown", height * 0.32f, {at.x, at.y + height * 0.65f, at.z}, kLeaves);
    }
    // A row of windows on the +z face of a block of `width` whose face lies at `z`.
    void windows(float width, float bottom, int floors, float z, float floorHeight = 3.0f) {
        // About one window for every 2.6 m, and at least one so that `step` never divides by zero.
        // A width of 8 gives 3 windows, 2.67 m apart, at x -2.67, 0 and 2.67; the row is always
        // centred on x 0.
        const int count = std::max(1, static_cast<int>(width / 2.6f));
        const float step = width / static_cast<float>(count);
        for (int f = 0; f < floors; ++f) {
            for (int i = 0; i < count; ++i) {
                const float x = -width * 0.5f + step * (static_cast<float>(i) + 0.5f);
                // The pane is 0.12 m thick around `z`, so callers pass the wall's face plus 0.02
                // and most of the pane stands out. With 3 m floors it reaches from 0.9 to 2.25 m
                // above the floor.
                box("window", {step * 0.55f, floorHeight * 0.45f, 0.12f},
                    {x, bottom + floorHeight * (static_cast<float>(f) + 0.3f), z}, kWindow);
            }
        }
    }
    // `at` is the foot of the upright. The bar covers 0.35 to 0.65 of the size, which centres it.
    void cross(Vector3 at, float size, Color color) {
        box("cross", {size, size * 0.3f, 0.15f}, {at.x, at.y + size * 0.35f, at.z}, color);
        box("cross", {size * 0.3f, size, 0.15f}, at, color);
    }

    Color party;

private:
    // The size belongs in the scale, never in this mesh, since all boxes ask for it under one key.
    static std::shared_ptr<engine::Mesh> unitBox() {
        static const auto build = [] { return engine::Primitives::box({1, 1, 1}); };
        return SharedMeshes::get("city.box", build);
    }
    engine::MeshRenderer* shape(const char* name, std::shared_ptr<engine::Mesh> mesh, Vector3 size, Vector3 at,
                                Color color) {
        // `size` becomes the part's own scale, which leaves its position alone. The mesh must
        // therefore measure 1 along each axis for `size` to be in metres.
        engine::MeshRenderer* part = addPart(root_, name, std::move(mesh), color, at);
        part->gameObject().transform().setLocalScale(size);
        return part;
    }
    GameObject& root_;
};

// Each builder draws in a footprint of 10 metres; the caller scales it to the slot.
void park(Kit& kit, int level) {
    kit.box("lawn", {9.6f, 0.2f, 9.6f}, {0, 0, 0}, kGrass);
    // The paths are 0.04 m higher than the lawn they lie in; at equal height the two tops would
    // coincide.
    kit.box("path", {1.4f, 0.24f, 9.6f}, {0, 0, 0}, kStone);
    kit.box("path", {9.6f, 0.24f, 1.4f}, {0, 0, 0}, kStone);
    kit.cylinder("fountain", 1.4f, 0.6f, {0, 0.2f, 0}, kStone);
    // Its top at 0.87 shows just above the basin's 0.8.
    kit.cylinder("water", 1.15f, 0.65f, {0, 0.22f, 0}, kWater);
    kit.cylinder("spout", 0.2f, 1.4f + 0.4f * static_cast<float>(level), {0, 0.2f, 0}, kStone);
    // The order matters, as a low level uses only the first entries: the four corners come first.
    const std::array<Vector3, 8> spots{{{-3, 0, -3}, {3, 0, 3}, {3, 0, -3}, {-3, 0, 3},
                                        {-4, 0, 0}, {4, 0, 0}, {0, 0, -4}, {0, 0, 4}}};
    // Levels 0 and 1 plant 4 and 6 trees, level 2 all 8. Level 3 would ask for 10, so the minimum
    // keeps the index inside the array.
    const int trees = std::min<int>(spots.size(), 4 + 2 * level);
    for (int i = 0; i < trees; ++i) kit.tree(spots[static_cast<std::size_t>(i)], 3.0f + 0.3f * static_cast<float>(i % 3));
    kit.box("bench", {1.8f, 0.5f, 0.5f}, {-1.8f, 0.2f, 2.2f}, kit.party);
    kit.box("bench", {1.8f, 0.5f, 0.5f}, {1.8f, 0.2f, -2.2f}, kit.party);
}

void library(Kit& kit, int level) {
    const float height = 4.5f + 2.0f * static_cast<float>(level);
    kit.box("steps", {8.4f, 0.6f, 7.4f}, {0, 0, 0.3f}, kStone);
    kit.box("hall", {7.6f, height, 5.0f}, {0, 0.6f, -0.6f}, kWhite);
    // Six columns spread evenly from x -3.2 to 3.2.
    for (int i = 0; i < 6; ++i) {
        kit.cylinder("column", 0.3f, height - 0.2f, {-3.2f + 1.28f * static_cast<float>(i), 0.6f, 2.6f}, kWhite);
    }
    // Starts where the columns end and is 0.5 m thick, so its top is at 0.9 + height, where the
    // pediment is set. The hall reaches 0.2 m up into it.
    kit.box("beam", {8.0f, 0.5f, 6.4f}, {0, 0.6f + height - 0.2f, 0}, kStone);
    kit.gable("pediment", {8.2f, 1.6f, 6.6f}, {0, 0.9f + height, 0}, kit.party);
    kit.box("door", {1.4f, 2.4f, 0.1f}, {0, 0.6f, 1.95f}, palette::kTrim);
}

void clinic(Kit& kit, int level) {
    const int floors = 1 + level;
    const float height = 3.2f * static_cast<float>(floors);
    kit.box("block", {8.0f, height, 6.0f}, {0, 0, 0}, kWhite);
    kit.box("roof", {8.3f, 0.4f, 6.3f}, {0, height, 0}, kit.party);
    // The floor height of 3.2 has to match the one used for `height`, or the rows would drift out
    // of the block.
    kit.windows(8.0f, 0.0f, floors, 3.02f, 3.2f);
    kit.box("canopy", {3.2f, 0.25f, 1.6f}, {0, 2.6f, 3.6f}, kit.party);
    kit.cross({0, height + 0.5f, 0}, 1.6f, kRed);
}

void market(Kit& kit, int level) {
    kit.box("floor", {9.4f, 0.15f, 9.4f}, {0, 0, 0}, kStone);
    // Two to four rows; level 3 looks the same as level 2.
    const int rows = 2 + std::min(level, 2);
    for (int r = 0; r < rows; ++r) {
        // Spreads the rows evenly from z -3.6 to 3.6, so three rows stand at -3.6, 0 and 3.6.
        // There are at least two rows, which keeps the divisor above zero.
        const float z = -3.6f + 7.2f * static_cast<float>(r) / static_cast<float>(rows - 1);
        for (int s = 0; s < 3; ++s) {
            const float x = -3.0f + 3.0f * static_cast<float>(s);
            kit.box("counter", {2.4f, 1.0f, 1.2f}, {x, 0.15f, z}, kBrick);
            kit.box("post", {0.12f, 2.4f, 0.12f}, {x - 1.1f, 0.15f, z - 0.5f}, kMetal);
            kit.box("post", {0.12f, 2.4f, 0.12f}, {x + 1.1f, 0.15f, z - 0.5f}, kMetal);
            // Alternates along both rows and columns, giving a chequered pattern.
            const bool striped = (r + s) % 2 == 0;
            // Rests on the posts, which end at 0.15 + 2.4 = 2.55.
            kit.gable("awning", {2.6f, 0.8f, 1.8f}, {x, 2.55f, z}, striped ? kit.party : kWhite);
            kit.ball("goods", 0.35f, {x - 0.5f, 1.35f, z}, Color{0.95f, 0.6f, 0.15f});
            kit.ball("goods", 0.35f, {x + 0.5f, 1.35f, z}, Color{0.55f, 0.8f, 0.25f});
        }
    }
}

void school(Kit& kit, int level) {
    const int floors = 2 + level;
    const float height = 3.0f * static_cast<float>(floors);
    kit.box("block", {13.0f, height, 6.0f}, {0, 0, -1.0f}, kBrick);
    kit.windows(13.0f, 0.0f, floors, 2.02f);
    kit.gable("roof", {13.4f, 1.6f, 6.4f}, {0, height, -1.0f}, kit.party);
    // Stands 0.5 m out from the front of the block and 3.5 m above its walls; the spire repeats
    // that 3.5.
    kit.box("tower", {2.4f, height + 3.5f, 2.4f}, {0, 0, 1.3f}, kWhite);
    kit.cylinder("clock", 0.8f, 0.15f, {0, height + 1.8f, 2.55f}, kWhite);
    kit.gable("spire", {2.8f, 1.8f, 2.8f}, {0, height + 3.5f, 1.3f}, kit.party);
    kit.box("yard", {13.0f, 0.1f, 5.0f}, {0, 0, 4.5f}, kConcrete);
    kit.box("pole", {0.12f, 6.0f, 0.12f}, {5.5f, 0, 5.0f}, kMetal);
    // Its near edge meets the pole and its top is level with the pole's, both at 6 m.
    kit.box("flag", {1.6f, 1.0f, 0.05f}, {6.35f, 5.0f, 5.0f}, kit.party);
}

void hospital(Kit& kit, int level) {
    const int floors = 3 + 2 * level;
    const float height = 3.0f * static_cast<float>(floors);
    kit.box("wing", {13.0f, 6.0f, 7.0f}, {0, 0, 0}, kWhite);
    kit.windows(13.0f, 0.0f, 2, 3.52f);
    kit.box("tower", {6.0f, height, 6.0f}, {0, 0, -1.0f}, kWhite);
    // The wing in front is 6 m tall and hides the two lowest floors of the tower, so these rows
    // start at y 6 and number two fewer. Level 0 has 3 floors and shows one row.
    kit.windows(6.0f, 6.0f, floors - 2, 2.02f);
    kit.box("band", {6.3f, 0.5f, 6.3f}, {0, height, -1.0f}, kit.party);
    kit.cross({0, height - 2.6f, 2.1f}, 2.0f, kRed);
    kit.box("canopy", {5.0f, 0.3f, 2.4f}, {0, 3.0f, 4.6f}, kit.party);
    // Lies on top of the band, which adds 0.5 m to the tower.
    kit.cylinder("helipad", 2.2f, 0.15f, {0, height + 0.5f, -1.0f}, kConcrete);
}

void culture(Kit& kit, int level) {
    const float height = 5.0f + 1.5f * static_cast<float>(level);
    kit.box("plinth", {13.0f, 0.8f, 13.0f}, {0, 0, 0}, kStone);
    kit.cylinder("drum", 5.0f, height, {0, 0.8f, 0}, kWhite);
    // A whole ball centred on the top of the drum: the upper half is the dome, and the rest is
    // mostly inside the drum.
    kit.ball("dome", 4.6f + 0.3f * static_cast<float>(level), {0, 0.8f + height, 0}, kit.party);
    kit.box("portal", {5.0f, height * 0.8f, 2.0f}, {0, 0.8f, 5.2f}, kStone);
    kit.gable("pediment", {5.4f, 1.4f, 2.2f}, {0, 0.8f + height * 0.8f, 5.2f}, kit.party);
    // Starts 4.2 m above the drum, below the top of even the smallest dome at 4.6, so no gap can
    // open between them.
    kit.cylinder("lantern", 0.5f, 1.4f, {0, 0.8f + height + 4.2f, 0}, kWhite);
}

void stadium(Kit& kit, int level) {
    kit.box("pitch", {15.0f, 0.15f, 10.0f}, {0, 0, 0}, kGrass);
    kit.box("line", {0.2f, 0.17f, 10.0f}, {0, 0, 0}, kWhite);
    const float tier = 2.0f + static_cast<float>(level);
    // Each level adds a ring of stands, 1.6 m further out and 1.8 m higher than the last. The
    // stands are 1.8 m deep, so neighbouring rings overlap by 0.2 m.
    for (int t = 0; t < 1 + level; ++t) {
        const float grow = 1.6f * static_cast<float>(t);
        const float rise = 1.8f * static_cast<float>(t);
        const Color seats = t % 2 == 0 ? kit.party : kConcrete;
        kit.box("stand", {17.0f + 2 * grow, tier, 1.8f}, {0, rise, 6.0f + grow}, seats);
        kit.box("stand", {17.0f + 2 * grow, tier, 1.8f}, {0, rise, -6.0f - grow}, seats);
        // The side stands end where the long ones begin: in ring 1 both edges are at z 6.7, from
        // (10.2 + 3.2) / 2 and 7.6 - 0.9. Changing one length means changing the other.
        kit.box("stand", {1.8f, tier, 10.2f + 2 * grow}, {8.6f + grow, rise, 0}, seats);
        kit.box("stand", {1.8f, tier, 10.2f + 2 * grow}, {-8.6f - grow, rise, 0}, seats);
    }
    kit.box("goal", {0.2f, 1.2f, 2.4f}, {-7.2f, 0.15f, 0}, kWhite);
    kit.box("goal", {0.2f, 1.2f, 2.4f}, {7.2f, 0.15f, 0}, kWhite);
    // Grows with the level but stays above the top ring, 13 m against 10.4 at level 3.
    const float mast = 7.0f + 2.0f * static_cast<float>(level);
    for (float x : {-10.0f, 10.0f}) {
        for (float z : {-7.0f, 7.0f}) {
            kit.box("mast", {0.3f, mast, 0.3f}, {x, 0, z}, kMetal);
            kit.box("lights", {1.4f, 0.8f, 0.3f}, {x, mast, z}, palette::kHeadlight);
        }
    }
}

void factory(Kit& kit, int level) {
    const int halls = 2 + level;
    // The halls share a fixed 16 m, so more of them means narrower ones: two of 8 m at level 0,
    // five of 3.2 at level 3. Each is drawn 0.2 m narrower to leave a gap.
    const float width = 16.0f / static_cast<float>(halls);
    for (int h = 0; h < halls; ++h) {
        const float x = -8.0f + width * (static_cast<float>(h) + 0.5f);
        kit.box("hall", {width - 0.2f, 4.5f, 10.0f}, {x, 0, -1.0f}, kConcrete);
        kit.gable("sawtooth", {width - 0.2f, 1.8f, 10.0f}, {x, 4.5f, -1.0f}, h % 2 == 0 ? kit.party : kMetal);
    }
    for (int c = 0; c < 1 + level; ++c) {
        // The chimneys go from x 4 toward -x in steps of 3 m, each 1.5 m taller than the one
        // before.
        const float x = 4.0f - 3.0f * static_cast<float>(c);
        kit.cylinder("chimney", 0.7f, 10.0f + 1.5f * static_cast<float>(c), {x, 0, -5.0f}, kBrick);
        // A square collar, slightly wider than the 1.4 m chimney so that it shows all round. Its
        // height is the same on each, below the top of the shortest.
        kit.box("stripe", {1.5f, 0.6f, 1.5f}, {x, 8.0f, -5.0f}, kWhite);
    }
    kit.box("gate", {4.0f, 3.2f, 0.2f}, {0, 0, 4.05f}, palette::kTrim);
    kit.box("yard", {16.0f, 0.1f, 3.0f}, {0, 0, 5.5f}, kConcrete);
}

void university(Kit& kit, int level) {
    const int floors = 2 + level;
    const float height = 3.2f * static_cast<float>(floors);
    kit.box("lawn", {18.0f, 0.12f, 6.0f}, {0, 0, 5.0f}, kGrass);
    kit.box("main", {7.0f, height + 2.0f, 7.0f}, {0, 0, -1.0f}, kStone);
    // The main block is 2 m taller than its floors add up to, so the rows are stretched to fill
    // it: at level 0, 8.4 m over 2 floors gives 4.2 m each.
    kit.windows(7.0f, 0.0f, floors, 2.52f, (height + 2.0f) / static_cast<float>(floors));
    kit.box("tower", {2.6f, height + 7.0f, 2.6f}, {0, 0, -1.0f}, kStone);
    kit.gable("spire", {3.0f, 2.4f, 3.0f}, {0, height + 7.0f, -1.0f}, kit.party);
    for (float side : {-1.0f, 1.0f}) {
        kit.box("wing", {5.5f, height, 6.0f}, {side * 6.3f, 0, -1.5f}, kBrick);
        kit.windows(5.5f, 0.0f, floors, 1.52f);
        kit.gable("roof", {5.8f, 1.4f, 6.3f}, {side * 6.3f, height, -1.5f}, kit.party);
    }
    kit.tree({-6.0f, 0, 5.5f}, 3.5f);
    kit.tree({6.0f, 0, 5.5f}, 3.5f);
}

void office(Kit& kit, int level) {
    const int floors = 1 + level;
    const float height = 3.0f * static_cast<float>(floors);
    kit.box("block", {7.0f, height, 6.0f}, {0, 0, -0.5f}, kWhite);
    kit.windows(7.0f, 0.0f, floors, 2.52f);
    kit.box("roof", {7.3f, 0.4f, 6.3f}, {0, height, -0.5f}, kit.party);
    // Hangs from the top edge of the wall, so it climbs with the building, while the awning stays
    // at 2.5 m.
    kit.box("sign", {5.0f, 1.1f, 0.2f}, {0, height - 1.1f, 2.65f}, kit.party);
    kit.box("awning", {3.0f, 0.25f, 1.4f}, {0, 2.5f, 3.1f}, kit.party);
    kit.box("pole", {0.1f, 4.0f, 0.1f}, {3.0f, height, 1.5f}, kMetal);
    kit.box("flag", {1.4f, 0.9f, 0.05f}, {3.75f, height + 3.0f, 1.5f}, kit.party);
}

void plainBlock(Kit& kit, int level) {
    const float height = 4.0f + 2.0f * static_cast<float>(level);
    kit.box("block", {8.0f, height, 7.0f}, {0, 0, 0}, kConcrete);
    kit.box("roof", {8.3f, 0.4f, 7.3f}, {0, height, 0}, kit.party);
}

// The builders with the width they are drawn at; larger kinds are drawn wider.
struct Kind {
    void (*build)(Kit&, int);
    // The divisor when scaling to the footprint. A builder whose ground plan changes needs a new
    // value here, or its buildings come out at the wrong size.
    float drawnWidth;
};

// The table is created on the first call and then shared by the name check and the lookup, so a
// new builder needs only an entry here.
const std::map<std::string, Kind>& kinds() {
    static const std::map<std::string, Kind> all{
        {"park", {park, 10}},         {"library", {library, 10}},   {"clinic", {clinic, 10}},
        {"market", {market, 10}},     {"school", {school, 14}},     {"hospital", {hospital, 14}},
        {"culture", {culture, 14}},   {"stadium", {stadium, 22}},   {"factory", {factory, 17}},
        {"university", {university, 19}}, {"office", {office, 10}},
    };
    return all;
}

}  // namespace

// False does not mean the name cannot be built: buildCityBuilding falls back to a plain block.
bool isKnownCityBuilding(const std::string& name) { return kinds().count(name) > 0; }

GameObject* buildCityBuilding(GameObject* parent, const CityBuildingLook& look) {
    GameObject* model = GameObject::create(look.name.empty() ? "Building" : look.name, parent);
    GameObject* body = addNode(*model, "Body");
    Kit kit(*body, look.party);
    // The builders use the level unchecked. A negative one could, for instance, bring the market's
    // row count down to 1 and its divisor to zero.
    const int level = std::clamp(look.level, 0, 3);
    auto found = kinds().find(look.name);
    const Kind kind = found == kinds().end() ? Kind{plainBlock, 10} : found->second;
    kind.build(kit, level);
    // One factor for all three axes, so a larger slot also makes the building taller. A school
    // drawn 14 wide on a footprint of 21 is scaled by 1.5.
    const float scale = look.footprint / kind.drawnWidth;
    // Set on "Body" and not on the returned object, whose own scale stays free for the caller.
    body->transform().setLocalScale({scale, scale, scale});
    return model;
}

}  // namespace models
