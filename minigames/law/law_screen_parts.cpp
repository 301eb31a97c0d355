/*
 * Builds two kinds of object for the council fight: a crowd figure fitted out as a deputy, and a
 * sphere used as a hit flash. The mark comes back at scale 0, so whoever asks for it has to grow
 * it before it can be seen.
 */
#include "minigames/law/law_screen_parts.h"

#include "engine/animation/animator.h"
#include "engine/animation/pose_rig.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "minigames/law/deputy.h"
#include "minigames/rally/miting_stage.h"
#include "models/person.h"

namespace vorn {
namespace {

// The hit marks' colours: the flash of a comic-book strike.
constexpr engine::Color kSmackColors[] = {{1.0f, 0.86f, 0.2f, 1}, {1.0f, 0.55f, 0.15f, 1}, {1, 1, 1, 1}};
}  // namespace

Deputy* LawScreenParts::deputy(engine::GameObject& place, int side) {
    // The children are counted before the new person joins them, so the number moves on with each
    // deputy, and side shifts it by 7. With two children and side 1 the index is 9, which picks
    // entry 1 of four rival colours.
    const int index = static_cast<int>(place.children().size()) + side * 7;
    const std::vector<engine::Color> rivals = MitingStage::rivalColors();
    const engine::Color shirt = rivals.empty() ? engine::Color{0.7f, 0.7f, 0.72f}
                                               : rivals[static_cast<size_t>(index) % rivals.size()];
    models::PersonLook look = models::crowdLook(index, shirt);
    look.trousers = {0.15f, 0.15f, 0.18f};
    engine::GameObject* person = models::buildPerson(&place, look);
    person->setName("Deputy");
    auto* animator = person->addComponent<engine::Animator>();
    animator->setController("Animators/Deputy");
    person->addComponent<engine::PoseRig>();
    auto* deputy = person->addComponent<Deputy>();
    deputy->anim = animator;
    deputy->side = side;
    return deputy;
}

engine::GameObject* LawScreenParts::hitMark(engine::GameObject& where) {
    // Made on the first call and shared by the marks after it.
    static const auto burst = engine::Mesh::create(engine::Primitives::sphere(1.0f, 8, 6));
    engine::GameObject* mark = engine::GameObject::create("smack");
    engine::Material material;
    material.color = kSmackColors[engine::Random::rangeExclusive(0, 3)];
    mark->addComponent<engine::MeshRenderer>(burst, material);
    // The offset goes through the transform, so it turns with `where`.
    mark->transform().setPosition(where.transform().transformPoint({-0.4f, 1.5f, 0.16f}));
    mark->transform().setLocalScale({0, 0, 0});
    return mark;
}

}  // namespace vorn
