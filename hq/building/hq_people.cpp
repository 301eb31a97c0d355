/*
 * Spawns avatars under a given parent and sets up their animations. An id is resolved to the
 * leader, the vice president, a hired employee or a plain person id, and whoever is found gets a
 * swaying turn. The direct spawners add no sway, so their callers set the rotation themselves.
 * Animation waits for two loads in turn, the avatar and then its animator, and checks after each
 * that the person still exists.
 */
#include "hq/building/hq_people.h"

#include <cmath>
#include <functional>

#include "engine/core/component.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "hq/rooms/room_works.h"
#include "party/avatar/leader.h"
#include "party/avatar/person.h"

namespace vorn {
namespace {

// A slight turn to and fro, so nobody stands stock-still.
class Sway : public engine::Component {
public:
    explicit Sway(float phase) : phase_(phase) {}
    Sway(const Sway&) = default;

protected:
    void update() override {
        // One swing to and fro takes about 4.8 seconds, 2π / 1.3. The yaw runs from 166 to 194
        // degrees and is rewritten each frame, so a yaw set elsewhere does not last.
        const float t = engine::Time::time() * 1.3f + phase_;
        transform().setLocalEulerAngles({0, 180.0f + std::sin(t) * 14.0f, 0});
    }

private:
    float phase_;
};

// Gives a phase from 0 to 6.27, just under a full turn of the sine, so different ids rarely move
// in step. A remainder of 314 gives 3.14, half a swing away.
float phaseOf(std::string_view id) { return static_cast<float>(std::hash<std::string_view>{}(id) % 628) / 100.0f; }

engine::GameObject* faceCamera(engine::GameObject* person) {
    if (person) person->transform().setLocalEulerAngles({0, 180, 0});
    return person;
}

}  // namespace

engine::GameObject* HqPeople::spawn(std::string_view id, engine::GameObject& parent) {
    engine::GameObject* person = nullptr;
    if (id == "leader") {
        person = spawnLeader(parent);
    } else if (id == "vice") {
        Leader* vice = Person::spawnVicePresident(&parent);
        if (!vice) return nullptr;
        person = &vice->gameObject();
    } else if (RoomWorks::isEmployeeType(id)) {
        // The employee a room hired stands in it; none while nobody is hired.
        const JsonNode employee = RoomWorks::hired(id);
        if (!employee.exists()) return nullptr;
        person = spawnPerson(employee["id"].str(), parent);
    } else {
        person = spawnPerson(id, parent);
    }
    // The phase comes from the id asked for, so an employee sways by the type, not by the hired
    // person's id.
    person->addComponent<Sway>(phaseOf(id));
    return faceCamera(person);
}

engine::GameObject* HqPeople::spawnLeader(engine::GameObject& parent) { return &Leader::spawn(&parent)->gameObject(); }

engine::GameObject* HqPeople::spawnPerson(std::string_view personId, engine::GameObject& parent) {
    return &Person::spawn(personId, &parent)->gameObject();
}

void HqPeople::animate(engine::GameObject& person, const JsonNode& entry, const std::string& suffix) {
    Leader* leader = person.getComponent<Leader>();
    const std::string animator = entry["animator"].str();
    if (!leader || animator.empty()) return;
    engine::Handle<Leader> handle(leader);
    // The suffix is added only to a trigger that exists; otherwise the empty string means none is
    // fired.
    const std::string trigger = entry.HasField("animTrigger") ? entry["animTrigger"].str() + suffix : std::string();
    leader->onAvatarReady([handle, animator, trigger, entry] {
        Leader* ready = handle.get();
        if (!ready) return;
        ready->setAnimator(ready->getAnimationOverride(animator), [handle, trigger, entry] {
            Leader* animated = handle.get();
            if (!animated) return;
            if (engine::Animator* a = animated->animator(); a && !trigger.empty()) a->setTrigger(trigger);
            // Done after the animator is set, since the bone is looked for on the animated avatar.
            if (entry.HasField("pivotBone")) animated->snapToBone(entry["pivotBone"].str(), 0.3f, true, entry);
        });
    });
}

bool HqPeople::isReady(const engine::GameObject& person) {
    const auto* leader = person.getComponent<Leader>();
    // Without a Leader there is no avatar to wait for, so the person counts as ready.
    return !leader || leader->avatarCanUse;
}

}  // namespace vorn
