// The balcony after an election: the leader waves from the roof, the staff clap beside it and
// a crowd with flags gathers on the street.
#include <cmath>
#include <functional>
#include <string>

#include "core/analytics_utils.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "hq/building/hq.h"
#include "hq/building/hq_people.h"
#include "models/person.h"
#include "party/avatar/leader.h"
#include "state/current_game.h"

namespace vorn {

namespace {

// The set asked for everyone on the balcony, unless a person's own override names another.
constexpr const char* kBalconyAnimator = "mitingLeader";

// Gives the balcony animations and fires the trigger once they are loaded.
void animate(engine::GameObject& person, std::string trigger, float delay, std::function<void()> done) {
    // A person without a Leader has nothing to animate but still reports done, otherwise the
    // balcony countdown would stay above zero.
    Leader* leader = person.getComponent<Leader>();
    if (!leader) {
        if (done) done();
        return;
    }
    // The callbacks hold a handle, not the pointer, because the person may be gone by the time the
    // avatar or its animations have loaded.
    engine::Handle<Leader> handle(leader);
    leader->onAvatarReady([handle, trigger = std::move(trigger), delay, done = std::move(done)] {
        Leader* l = handle.get();
        if (!l) return;
        std::string animator = l->getAnimationOverride(kBalconyAnimator);
        // Searching from position 0 makes this a prefix test: a bare mitingLeader becomes
        // Animators/mitingLeader, and a path already under Animators/ stays as it is.
        if (animator.rfind("Animators/", 0) != 0) animator = "Animators/" + animator;
        l->setAnimator(animator, [handle, trigger, delay, done] {
            if (Leader* ready = handle.get()) ready->setDelayedAnimTrigger(trigger, delay);
            // Reported once the trigger is handed over, without waiting out the delay.
            if (done) done();
        });
    });
}

}  // namespace

// Fans people out on both sides of the leader: odd k go to negative x, even k to positive, in
// steps of 0.7. So k 1 gives -0.7, k 2 gives 0.7 and k 3 gives -1.4. After 16 places a new row
// starts 0.5 further along z: k 16 is back at x 0, with z 0.8.
void HQ::placeBalconyPerson(engine::GameObject& person, int k) {
    const float side = k % 2 == 1 ? -1.0f : 1.0f;
    const float x = side * std::ceil(static_cast<float>(k % 16) * 0.5f) * 0.7f;
    const float z = std::floor(static_cast<float>(k) / 16.0f) * 0.5f;
    person.transform().setLocalPosition({x, 0, z + 0.3f});
    person.transform().setLocalEulerAngles({0, 0, 0});
}

void HQ::prepareBalcony() {
    balconyGuysDone = false;
    // Filled only while empty, so a list already there is kept.
    if (bolconyGuys.empty()) {
        if (CurrentGame::vicePresident().HasField("id")) bolconyGuys.push_back(CurrentGame::vicePresident()["id"].str());
        bolconyGuys.insert(bolconyGuys.end(), {"deputy_1", "deputy_2"});
    }
    // One more than the list, for the leader: three names give 4. It is set before the first
    // animate, which can count down at once.
    balconyGuysCounter = static_cast<int>(bolconyGuys.size()) + 1;
    if (AnalyticsUtils* a = VornRules::analytics) a->logBalconyComplete();
    if (!balconyNode) return;

    engine::GameObject* leader = HqPeople::spawnLeader(*balconyNode);
    leader->transform().setLocalPosition({0, 0, 0});
    leader->transform().setLocalEulerAngles({0, 0, 0});
    engine::Handle<HQ> self(this);
    auto countDown = [self] {
        if (self) --self->balconyGuysCounter;
    };
    animate(*leader, "wave", 0.0f, countDown);

    // Starts at 1 because the leader holds the middle.
    int k = 1;
    for (const std::string& id : bolconyGuys) {
        engine::GameObject* person = HqPeople::spawnPerson(id, *balconyNode);
        placeBalconyPerson(*person, k++);
        animate(*person, engine::Random::chance(0.5f) ? "highClap" : "lowClap", engine::Random::range(0.5f, 0.8f), countDown);
    }
    startRoutine(crowd());
}

engine::Routine HQ::crowd() {
    engine::GameObject* node = crowdNode.get();
    const engine::Color shirt = CurrentGame::partyColor();
    for (int i = 0; i < 40 && node; ++i) {
        engine::GameObject* voter = models::buildPerson(node, models::crowdLook(i, shirt));
        voter->transform().setLocalScale({1, 1, 1});
        voter->transform().setLocalPosition({engine::Random::range(-2.7f, 2.7f), 0, engine::Random::range(-4.0f, 4.0f)});
        voter->transform().setLocalEulerAngles({0, 0, 0});
        // Of the draws 2, 3 and 4, only 4 raises both arms.
        models::setArmPose(*voter, engine::Random::rangeInclusive(2, 4) == 4 ? models::ArmPose::BothUp : models::ArmPose::RightUp);
        co_await engine::WaitSeconds{0.1f};
        // The node may have been destroyed during the wait, so it is looked up again; null ends
        // both loops.
        node = crowdNode.get();
    }
    for (int i = 0; i < 10 && node; ++i) {
        // Looks 40 to 49 carry on from the first loop's 0 to 39.
        models::PersonLook look = models::crowdLook(40 + i, shirt);
        look.carriesFlag = true;
        look.flag.primary = shirt;
        look.flag.secondary = CurrentGame::partyColor2();
        look.flag.texture = CurrentGame::partyFlagTexture;
        engine::GameObject* voter = models::buildPerson(node, look);
        voter->transform().setLocalPosition({engine::Random::range(-2.0f, 2.0f), 0, engine::Random::range(-4.0f, 4.0f)});
        co_await engine::WaitSeconds{0.1f};
        node = crowdNode.get();
    }
    while (balconyGuysCounter > 0) co_await engine::WaitForNextFrame{};
    engine::Log::info("balconyGuys completed");
    balconyGuysDone = true;
}

}  // namespace vorn
