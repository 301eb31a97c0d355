#include "hq/building/hq_people.h"

#include <cmath>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "hq/rooms/room_works.h"
#include "models/person.h"
#include "party/avatar/leader.h"
#include "party/avatar/person.h"
#include "state/current_game.h"

namespace vorn {
namespace {

// Paces a few steps to and fro, turning at each end: staff at work.
class Pacer : public engine::Component {
public:
    Pacer(float span, float speed, float phase) : span_(span), speed_(speed), phase_(phase) {}
    Pacer(const Pacer&) = default;

protected:
    void start() override { origin_ = transform().localPosition(); }
    void update() override {
        const float t = engine::Time::time() * speed_ + phase_;
        const float x = std::sin(t) * span_;
        const float heading = std::cos(t) >= 0.0f ? 90.0f : -90.0f;
        transform().setLocalPosition(origin_ + engine::Vector3{x, 0, 0});
        // Faces the way it walks, and the camera while it turns at the ends.
        const float facing = std::fabs(std::cos(t)) < 0.35f ? 180.0f : heading;
        transform().setLocalEulerAngles({0, facing, 0});
    }

private:
    float span_, speed_, phase_;
    engine::Vector3 origin_{};
};

// A slight sway, for people who stay at their desk.
class Sway : public engine::Component {
public:
    explicit Sway(float phase) : phase_(phase) {}
    Sway(const Sway&) = default;

protected:
    void update() override {
        const float t = engine::Time::time() * 1.3f + phase_;
        transform().setLocalEulerAngles({0, 180.0f + std::sin(t) * 14.0f, 0});
    }

private:
    float phase_;
};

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
        models::PersonLook look = models::crowdLook(static_cast<int>(std::hash<std::string_view>{}(id) % 97),
                                                    engine::Color::fromBytes(236, 236, 236));
        look.badge = true;
        look.badgeColor = CurrentGame::partyColor();
        person = models::buildPerson(&parent, look);
        person->setName(std::string(id));
        person->addComponent<Pacer>(0.9f, 0.7f, phaseOf(id));
        return faceCamera(person);
    }
    person->addComponent<Sway>(phaseOf(id));
    return faceCamera(person);
}

engine::GameObject* HqPeople::spawnLeader(engine::GameObject& parent) { return &Leader::spawn(&parent)->gameObject(); }

engine::GameObject* HqPeople::spawnPerson(std::string_view personId, engine::GameObject& parent) {
    return &Person::spawn(personId, &parent)->gameObject();
}

bool HqPeople::isReady(const engine::GameObject& person) {
    const auto* leader = person.getComponent<Leader>();
    return !leader || leader->avatarCanUse;
}

}  // namespace vorn
