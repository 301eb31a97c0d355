/*
 * Builds a low-poly body out of boxes, balls, capsules and a cylinder, hung on a tree of empty
 * joints so that turning a joint carries everything below it. The build first settles proportions,
 * worn pieces and colours, then works from the hips out to legs, spine, arms, neck, head and hair.
 * Meshes come from a table keyed by shape, while colour belongs to the single part. Stretching is
 * put on parts without children, apart from the height, which scales the whole model.
 */
#include "services/avatar/humanoid_builder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "services/avatar/avatar_library.h"

namespace services {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr Color kShirt{0.95f, 0.95f, 0.93f};
constexpr Color kTrousers{0.2f, 0.2f, 0.22f};
constexpr Color kSole{0.9f, 0.9f, 0.9f};
// The radius limb meshes are built with; limb() scales from it to the radius wanted.
constexpr float kLimbRadius = 0.06f;

// Alive while some avatar shows it, built again on the next ask after that.
std::shared_ptr<engine::Mesh> sharedMesh(const std::string& key, const std::function<engine::MeshData()>& build) {
    // Only the key is compared, so it has to name everything the build function depends on, or a
    // part would get another's shape.
    static std::map<std::string, std::weak_ptr<engine::Mesh>> meshes;
    std::weak_ptr<engine::Mesh>& slot = meshes[key];
    if (auto alive = slot.lock()) return alive;
    auto mesh = engine::Mesh::create(build());
    slot = mesh;
    return mesh;
}

class Builder {
public:
    Builder(const AvatarRecipe& look, const HumanoidOptions& options) : look_(look), options_(options) {}

    Color shared(const std::string& name, Color fallback) const {
        auto it = look_.colors.find(name);
        return it == look_.colors.end() ? fallback : it->second;
    }

    GameObject* joint(const char* name, GameObject* parent, Vector3 at) {
        GameObject* j = GameObject::create(name, parent);
        j->transform().setLocalPosition(at);
        return j;
    }

    // Every part's mesh is shared by all avatars that have one like it, so a room full of
    // staff draws each kind of part in one instanced call whatever the colours.
    GameObject* part(const char* name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh, Vector3 at, Color color) {
        GameObject* p = GameObject::create(name, parent);
        p->transform().setLocalPosition(at);
        engine::Material material;
        material.color = color;
        p->addComponent<engine::MeshRenderer>(std::move(mesh), material);
        return p;
    }

    // One unit box for all, stretched by the part's transform.
    void box(const char* name, GameObject* parent, Vector3 size, Vector3 at, Color color) {
        auto mesh = sharedMesh("avatar/box", [] { return engine::Primitives::box(); });
        part(name, parent, std::move(mesh), at, color)->transform().setLocalScale(size);
    }

    GameObject* ball(const char* name, GameObject* parent, float radius, Vector3 at, Color color) {
        // The mesh is built at its final size, so the radius belongs in the key; to_string keeps
        // six decimals, which holds 0.12 and 0.128 apart.
        auto mesh = sharedMesh("avatar/ball/" + std::to_string(radius),
                                              [radius] { return engine::Primitives::sphere(radius, 12, 8); });
        return part(name, parent, std::move(mesh), at, color);
    }

    // A limb's thickness follows the body's weight: one mesh per length, widened by the transform.
    void limb(const char* name, GameObject* parent, float radius, float length, Color color) {
        auto mesh = sharedMesh("avatar/limb/" + std::to_string(length),
                                              [length] { return engine::Primitives::capsule(kLimbRadius, length, 10); });
        // Set half its length below the joint, so the limb hangs from hip or shoulder and swings
        // there: a 0.86 leg is placed at -0.43.
        GameObject* p = part(name, parent, std::move(mesh), {0, -length * 0.5f, 0}, color);
        // Widening x and z alone keeps the length: a radius of 0.077 gives 0.077 / 0.06, about
        // 1.28.
        const float widen = radius / kLimbRadius;
        p->transform().setLocalScale({widen, 1.0f, widen});
    }

    const WardrobeRecipe* worn(const std::string& slot) const {
        auto it = look_.slots.find(slot);
        // No entry and an empty name both mean nothing is worn, which is no cause for a warning.
        if (it == look_.slots.end() || it->second.empty()) return nullptr;
        const WardrobeRecipe* r = AvatarLibrary::instance().findRecipe(slot, it->second, look_.race);
        if (!r) engine::Log::warning("avatar recipe not found for " + look_.race + ": " + slot + " " + it->second);
        return r;
    }

    // The recipe's own colour also stands in when the look does not set the shared colour it
    // names.
    Color pieceColor(const WardrobeRecipe& r) const { return r.colorName.empty() ? r.color : shared(r.colorName, r.color); }

    GameObject* build(GameObject& parent) {
        const bool female = look_.isFemale();
        // Values outside 0 to 1 are pulled back, which holds tall within 0.8 to 1.2 and wide
        // within 0.8 to 1.4 before the female factors.
        const float height = std::clamp(dna("height"), 0.0f, 1.0f);
        const float weight = std::clamp(dna("weight"), 0.0f, 1.0f);
        // Average values give tall = 0.8 + 0.4 * 0.5 = 1.0 and wide = 0.8 + 0.6 * 0.5 = 1.1; for a
        // female race 0.95 and 0.968.
        const float tall = (0.8f + 0.4f * height) * (female ? 0.95f : 1.0f);
        const float wide = (0.8f + 0.6f * weight) * (female ? 0.88f : 1.0f);
        const Color skin = shared("Skin", Color{0.85f, 0.65f, 0.5f});

        const WardrobeRecipe* suit = worn("Chest");
        const WardrobeRecipe* hair = worn("Hair");
        const WardrobeRecipe* neck = worn("Neck");
        const WardrobeRecipe* shoes = worn("Feet");
        const WardrobeRecipe* glasses = worn("Eyewear");
        const bool skirt = suit && suit->shape == "suitSkirt";
        const Color jacket = suit ? pieceColor(*suit) : kShirt;
        // A skirt leaves the legs bare, other suits colour them like the jacket, and without a
        // suit they get plain trousers.
        const Color legs = skirt ? skin : (suit ? jacket : kTrousers);

        GameObject* model = GameObject::create("Model", &parent);
        // Stretches everything beneath at once, so the offsets below are written for tall = 1,
        // where the head's top comes to 0.9 + 0.05 + 0.62 + 0.1 + 0.24 = 1.91.
        model->transform().setLocalScale({1, tall, 1});
        joint("Feet", model, {0, 0.05f, 0});

        GameObject* hips = joint("Hips", model, {0, 0.9f, 0});
        const float legGap = 0.1f * wide;
        // Side -1 is the left, at negative x; the face looks along positive z.
        for (int side = -1; side <= 1; side += 2) {
            GameObject* leg = joint(side < 0 ? "LeftLeg" : "RightLeg", hips, {side * legGap, 0, 0});
            limb("LegMesh", leg, 0.07f * wide, 0.86f, legs);
            GameObject* foot = joint(side < 0 ? "LeftFoot" : "RightFoot", leg, {0, -0.86f, 0});
            if (shoes) {
                box(side < 0 ? "LeftShoe" : "RightShoe", foot, {0.1f, 0.07f, 0.22f}, {0, 0.0f, 0.04f}, pieceColor(*shoes));
                // Slightly larger than the shoe so its edge shows, and overlapping the underside:
                // the sole's top is at -0.03, the shoe's bottom at -0.035.
                if (shoes->shape == "sneakers") box("Sole", foot, {0.11f, 0.02f, 0.23f}, {0, -0.04f, 0.04f}, kSole);
            }
        }
        // Reaches from 0.04 above the hips to 0.28 below, over the tops of the legs.
        if (skirt) box("Skirt", hips, {0.4f * wide, 0.32f, 0.26f * wide}, {0, -0.12f, 0}, jacket);

        GameObject* spine = joint("Spine", hips, {0, 0.05f, 0});
        // Differs from "Spine" only by case, so lookups by name must respect case.
        if (options_.modelJointNames) joint("spine", spine, {0, 0.3f, 0});
        box("Torso", spine, {0.36f * wide, 0.6f, 0.2f * wide}, {0, 0.3f, 0}, kShirt);
        // Wider and deeper than the torso so the shirt does not poke through; it ends at 0.58 of
        // the torso's 0.6, leaving a strip of shirt at the neck.
        if (suit) box("Jacket", spine, {0.38f * wide, 0.58f, 0.22f * wide}, {0, 0.29f, -0.005f}, jacket);
        // Half the torso's width plus 0.05, so the arms move out as the body widens: 0.248 at wide
        // = 1.1.
        const float shoulder = 0.18f * wide + 0.05f;
        for (int side = -1; side <= 1; side += 2) {
            GameObject* arm = joint(side < 0 ? "LeftArm" : "RightArm", spine, {side * shoulder, 0.55f, 0});
            limb("ArmMesh", arm, 0.05f * wide, 0.6f, suit ? jacket : kShirt);
            GameObject* hand = joint(side < 0 ? "LeftHand" : "RightHand", arm, {0, -0.62f, 0});
            ball("HandMesh", hand, 0.045f, {}, skin);
            if (options_.modelJointNames) joint(side < 0 ? "hand_L" : "hand_R", hand, {});
        }
        if (neck) {
            // Shapes that start with "tie" are ties; whatever else is worn here becomes a scarf.
            const bool tie = neck->shape.rfind("tie", 0) == 0;
            if (tie) {
                // Lies just ahead of the jacket: at wide = 1.1 its back is at 0.1215 and the
                // jacket's front at 0.116. The stripe stands out a little further again.
                box("Tie", spine, {0.05f, 0.3f, 0.01f}, {0, 0.4f, 0.115f * wide}, pieceColor(*neck));
                if (neck->shape == "tieStriped") box("TieStripe", spine, {0.052f, 0.03f, 0.012f}, {0, 0.45f, 0.116f * wide}, kShirt);
            } else {
                box("Scarf", spine, {0.2f, 0.07f, 0.17f}, {0, 0.62f, 0}, pieceColor(*neck));
            }
        }

        GameObject* neckJoint = joint("Neck", spine, {0, 0.62f, 0});
        auto neckMesh = sharedMesh("avatar/neck", [] { return engine::Primitives::cylinder(0.045f, 0.1f, 10); });
        part("NeckMesh", neckJoint, std::move(neckMesh), {0, 0.05f, 0}, skin);
        GameObject* head = joint("Head", neckJoint, {0, 0.1f, 0});
        if (options_.modelJointNames) joint("head", head, {0, 0.12f, 0});
        // Raised by its own radius, so the head rests on top of the neck and nods about that
        // point.
        ball("HeadMesh", head, 0.12f, {0, 0.12f, 0}, skin);
        const Color eyes = shared("Eyes", Color{0.35f, 0.23f, 0.12f});
        // The eye centres lie about 0.119 from the head's centre, just under its 0.12 radius, so
        // roughly half of each eye stands out.
        ball("LeftEye", head, 0.015f, {-0.04f, 0.14f, 0.11f}, eyes);
        ball("RightEye", head, 0.015f, {0.04f, 0.14f, 0.11f}, eyes);
        if (glasses) box("Glasses", head, {0.2f, 0.04f, 0.01f}, {0, 0.14f, 0.125f}, pieceColor(*glasses));
        if (hair) addHair(head, *hair);
        return model;
    }

private:
    float dna(const char* name) const {
        auto it = look_.dna.find(name);
        // An unset body value counts as the average; clamping is left to the caller.
        return it == look_.dna.end() ? 0.5f : it->second;
    }

    void addHair(GameObject* head, const WardrobeRecipe& hair) {
        GameObject* root = joint("Hair", head, {});
        const Color c = pieceColor(hair);
        const std::string& s = hair.shape;
        // A bald head gets a low band only, so it returns before the cap is added.
        if (s == "hairBald") {
            box("Side", root, {0.25f, 0.05f, 0.18f}, {0, 0.1f, -0.03f}, c);
            return;
        }
        // A flattened dome over the crown, set back so the forehead and eyes show.
        ball("Cap", root, 0.128f, {0, 0.175f, -0.022f}, c)->transform().setLocalScale({1.0f, 0.7f, 1.0f});
        // These pieces add to the cap: a bob gets a back and two sides, a bun one ball, and a
        // shape not named here keeps the cap alone.
        if (s == "hairClassic" || s == "hairBob" || s == "hairWavy") box("Back", root, {0.26f, 0.16f, 0.08f}, {0, 0.13f, -0.1f}, c);
        if (s == "hairLong") box("Back", root, {0.26f, 0.38f, 0.07f}, {0, 0.02f, -0.11f}, c);
        if (s == "hairBun") ball("Bun", root, 0.07f, {0, 0.2f, -0.15f}, c);
        if (s == "hairWavy" || s == "hairBob") {
            box("LeftSide", root, {0.05f, 0.16f, 0.2f}, {-0.12f, 0.1f, -0.02f}, c);
            box("RightSide", root, {0.05f, 0.16f, 0.2f}, {0.12f, 0.1f, -0.02f}, c);
        }
    }

    const AvatarRecipe& look_;
    const HumanoidOptions& options_;
};

}  // namespace

GameObject* buildHumanoid(GameObject& parent, const AvatarRecipe& look, const HumanoidOptions& options) {
    // The builder holds references to the look and options, which is fine as it lives only for
    // this expression.
    return Builder(look, options).build(parent);
}

}  // namespace services
