/*
 * Brings up the headquarters scene for tests and feeds it scripted pointer input. SetUp registers
 * the scene and takes the input script before any load; openHq() then steps frames until HQ
 * reports its start finished. Pointer helpers schedule events from the next frame on and run the
 * frames that play them.
 */
#include "tests/hq/hq_fixture.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "hq/building/hq_screen.h"
#include "services/avatar/avatar.h"

namespace vorn::test {

void HqTest::SetUp() {
    ScreenTest::SetUp();
    services::registerAvatarTemplates();
    HQScreen::registerScene();
    script_ = &engine::Input::useScript();
    path_ = std::make_unique<engine::PathInput>(*script_);
}

void HqTest::TearDown() {
    path_.reset();
    ScreenTest::TearDown();
}

void HqTest::loadHq() {
    openHq();
    settle();
}

void HqTest::openHq() {
    // As a screen change does: an open dialog's pause ends with its screen.
    engine::Time::setTimeScale(1.0f);
    load("HQ");
    ASSERT_TRUE(HQ::instance);
    // The cap of 600 frames turns a start that never finishes into a failed assertion, not an
    // endless loop.
    for (int i = 0; i < 600 && !HQ::instance->started(); ++i) frames(1);
    ASSERT_TRUE(HQ::instance->started());
}

HQ& HqTest::hq() { return *HQ::instance; }

PanCamera& HqTest::camera() { return *PanCamera::instance; }

engine::Vector2 HqTest::screenOf(engine::Vector3 world) {
    const engine::Vector3 p = camera().cam->worldToScreenPoint(world);
    return {p.x, p.y};
}

engine::Vector2 HqTest::screenOfRoom(const engine::GameObject& room) {
    return screenOf(room.transform().position() + engine::Vector3{0, 0, 0.5f});
}

void HqTest::settle() { seconds(2.5f); }

long long HqTest::next() const { return engine::Time::frameCount() + 1; }

void HqTest::mouseDrag(engine::Vector2 from, engine::Vector2 to, int steps) {
    // With 4 steps the press falls on f, the moves on f+1 to f+4 and the release on f+5; the 7
    // frames run one past it.
    long long f = next();
    script_->press(f, from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        script_->move(f + i, from + (to - from) * t);
    }
    script_->release(f + steps + 1, to);
    frames(steps + 3);
}

void HqTest::click(engine::Vector2 at) {
    script_->click(next(), at);
    frames(3);
}

}  // namespace vorn::test
