/*
 * Builds the people and buses of the rally square from the current game's party and the content's
 * list of parties. A person starts as a PersonLook, which models::buildPerson turns into an object
 * under the given parent. Voters and guards then get their animation before their behaviour
 * component, because the spawners look up the finished Animator to hand it over.
 */
#include "minigames/rally/miting_stage.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/pose_rig.h"
#include "minigames/rally/secmen.h"
#include "models/person.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "ui/party_bus.h"

namespace vorn {
namespace {

// The two voter templates: the party's supporters, and undecided voters in the rivals' colours.
engine::Color voterShirt(int templateId, int index) {
    // Template 0 wears the party's colour, the rest cycle through the rivals: with three rivals,
    // index 7 takes 7 % 3 = 1, the second. The fallback colour also keeps the modulo away from
    // zero.
    if (templateId == 0) return CurrentGame::partyColor();
    const std::vector<engine::Color> rivals = MitingStage::rivalColors();
    if (rivals.empty()) return engine::Color{0.75f, 0.72f, 0.62f};
    return rivals[static_cast<size_t>(index) % rivals.size()];
}

void animate(engine::GameObject& person, const char* controller) {
    auto* animator = person.addComponent<engine::Animator>();
    animator->setController(controller);
    person.addComponent<engine::PoseRig>();
}

}  // namespace

std::vector<engine::Color> MitingStage::rivalColors() {
    std::vector<engine::Color> colors;
    const JsonNode parties = ContentsData::parties();
    for (const std::string& key : parties.keys()) {
        if (key != CurrentGame::partyShortName()) colors.push_back(parties[key]["color"].color());
    }
    return colors;
}

int MitingStage::busCount() {
    const JsonNode bus = CurrentGame::json()["HQ"]["garage"]["bus"];
    // A missing count and a count of 0 both give one bus.
    return std::max(1, bus.HasField("count") ? bus["count"].i() : 1);
}

engine::GameObject* MitingStage::spawnBus(engine::GameObject* parent) { return PartyBus::spawn(parent); }

engine::GameObject* MitingStage::spawnVoter(engine::GameObject* parent, int index, int templateId) {
    models::PersonLook look = models::crowdLook(index, voterShirt(templateId, index));
    // Only supporters show the badge, though its colour is filled in for both templates.
    look.badge = templateId == 0;
    look.badgeColor = CurrentGame::partyColor2();
    engine::GameObject* person = models::buildPerson(parent, look);
    animate(*person, "Animators/Voter");
    auto* voter = person->addComponent<Secmen>();
    voter->animator = person->getComponent<engine::Animator>();
    return person;
}

engine::GameObject* MitingStage::spawnFlagBearer(engine::GameObject* parent, int index) {
    // The offset of 1000 keeps flag-bearer 0 from asking for the same crowd look as voter 0.
    models::PersonLook look = models::crowdLook(1000 + index, CurrentGame::partyColor());
    look.carriesFlag = true;
    look.flag.primary = CurrentGame::partyColor();
    look.flag.secondary = CurrentGame::partyColor2();
    look.flag.texture = CurrentGame::partyFlagTexture;
    return models::buildPerson(parent, look);
}

engine::GameObject* MitingStage::spawnGuard(engine::GameObject* parent) {
    models::PersonLook look;
    look.shirt = engine::Color{0.08f, 0.08f, 0.1f};
    look.trousers = look.shirt;
    look.hair = engine::Color{0.05f, 0.05f, 0.05f};
    engine::GameObject* person = models::buildPerson(parent, look);
    animate(*person, "Animators/Guard");
    auto* guard = person->addComponent<Guard>();
    guard->anim = person->getComponent<engine::Animator>();
    return person;
}

}  // namespace vorn
