/*
 * Plays the arrival and reports the trip's result. Tabela::show() replaces the driven bus with
 * ExtraBus copies that follow the road by themselves, switches from the driving cameras to the
 * sign's own and starts its turn. The end of that turn, a tap, or a missing camera leads to
 * finish(), which passes the votes on to EventFinish. The shown_ and finished flags let each of
 * the two stages run once.
 */
#include "minigames/road/tabela.h"

#include <cmath>

#include "campaign/events/event_finish.h"
#include "campaign/map/map.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/world_text.h"
#include "engine/tween/tweens.h"
#include "minigames/road/bus.h"
#include "minigames/road/road_stage.h"
#include "minigames/road/touch_controller.h"
#include "minigames/road/vehicles.h"
#include "sound/vorn_audio_source.h"
#include "state/garage_effects.h"
#include "state/lang.h"

namespace vorn {
namespace {

constexpr float kDegrees = 57.29578f;

}  // namespace

void ExtraBus::fixedUpdate() {
    if (!owner || !owner->owner) return;
    const Vehicles& road = *owner->owner;
    const float dt = engine::Time::fixedDeltaTime();
    for (auto& wheel : wheels) {
        if (wheel) wheel->transform().rotate({-30, 0, 0});
    }
    distance += 20 * dt;
    const engine::Vector3 p = road.roadPosition(distance + 10);
    // The bus chases a point 10 units ahead on the road, shifted sideways by `slide`; the default
    // of -2 puts it left of the road line.
    const engine::Vector3 aim = p + road.roadRight(distance) * slide + engine::Vector3{0, 0.45f, 0};
    engine::Transform& t = gameObject().transform();
    // Each fixed step covers a tenth of the gap, so the bus glides after the moving point and cuts
    // corners softly.
    const engine::Vector3 at = t.position() + (aim - t.position()) * 0.1f;
    // With x first and z second, atan2 gives 0 degrees for a heading along +z and 90 for one along
    // +x.
    const float yaw = std::atan2(aim.x - at.x, aim.z - at.z) * kDegrees;
    t.setRotation(engine::Quaternion::slerp(t.rotation(), engine::Quaternion::euler(t.eulerAngles().x, yaw, 0), 0.1f));
    t.setPosition(at);
}

void Tabela::set(const std::string& city) {
    if (cam) cam->gameObject().setActive(false);
    if (tabelaText) tabelaText->setText(city + "\n" + Lang::text("ROAD_CITY_LIMIT"));
    for (auto& text : otherTabelaTexts) {
        if (text) text->setText(city);
    }
}

void Tabela::show() {
    if (shown_ || !owner || !owner->owner) return;
    // Set after the owner checks, so a call made before the owners are in place can be repeated.
    shown_ = true;
    Bus& bus = *owner;
    Vehicles& road = *bus.owner;
    const int buses = std::max(1, GarageEffects::busCount());
    for (int i = 1; i <= buses; ++i) {
        engine::GameObject* node = engine::GameObject::create("ExtraBus" + std::to_string(i), &road.gameObject());
        // With the bus at 500 the copies start at 480, 460 and so on. ExtraBus covers 20 units a
        // second, so they follow one another about a second apart.
        const float d = bus.distance - 20.0f * static_cast<float>(i);
        node->transform().setPosition(road.roadPosition(d) + engine::Vector3{0, 0.45f, 0});
        node->transform().setRotation(bus.gameObject().transform().rotation());
        engine::GameObject* model = RoadStage::spawnBus(node);
        auto* extra = node->addComponent<ExtraBus>();
        extra->id = i;
        extra->owner = &bus;
        extra->distance = d;
        extra->wheels = RoadStage::wheelsOf(*model, "tire");
    }
    if (bus.myBus) bus.myBus->setActive(false);
    if (bus.engineSound) bus.engineSound->fadeStop(3.0f);
    if (bus.controller) {
        if (bus.controller->controls) bus.controller->controls->setActive(false);
        if (bus.controller->controllerPanel) bus.controller->controllerPanel->setActive(false);
    }
    road.prepareSideView();
    if (bus.cam) bus.cam->gameObject().setActive(false);
    if (bus.sideCam) bus.sideCam->gameObject().setActive(false);
    if (cam) {
        cam->gameObject().setActive(true);
        const engine::Vector3 from = cam->gameObject().transform().localEulerAngles();
        // The tween may outlive this component, so its callback goes through a handle.
        engine::Handle<Tabela> self(this);
        camTween = engine::Tweens::localRotate(cam->gameObject(), {from.x, 150, from.z}, kCameraTurnSeconds)
                       .onComplete([self] {
                           if (self) self->finish();
                       });
    } else {
        finish();
    }
}

void Tabela::update() {
    // A tap anywhere during the turn ends it at once.
    if (shown_ && !finished && engine::Input::getMouseButtonDown()) {
        camTween.kill();
        finish();
    }
}

void Tabela::finish() {
    if (finished) return;
    finished = true;
    // Without a bus or its controller the trip still settles, with a score of 0.
    const float score = owner && owner->controller ? owner->controller->votes() : 0.0f;
    EventFinish::played(CampaignEvent::Road, score, Map::selectedCityLevel());
}

}  // namespace vorn
