/*
 * Sets a scene text and copies the followed object's world pose onto it, doing nothing while there
 * is no object to follow.
 */
#include "campaign/map/label_3d.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"

namespace vorn {

void Label3D::init(const std::string& label, engine::GameObject* follow_) {
    if (engine::WorldText* shown = text.get()) shown->setText(label);
    followed = follow_;
    // Takes the pose at once instead of waiting for the next physics step.
    follow();
}

void Label3D::follow() {
    engine::GameObject* target = followed.get();
    if (!target) return;
    transform().setPosition(target->transform().position());
    transform().setRotation(target->transform().rotation());
}

// Points the copy at its own text and target where those were cloned along.
void Label3D::onCloned(const engine::CloneMap& map) {
    text = map.map(text);
    followed = map.map(followed);
}

}  // namespace vorn
