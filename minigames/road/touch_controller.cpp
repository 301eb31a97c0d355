/*
 * Turns touches into steering and throttle, and keeps the trip's votes, health and clock. The
 * pointer handlers write the wheel angle, the slider value and the throttle; slide() and GetAxis()
 * turn these into what the driving code reads, according to the chosen scheme. setUp() loads a
 * level's values, fixedUpdate() runs the clock and the displays, and health or time at zero stops
 * the trip through EventFinish until its callback resumes it. The tapping race is a mode of its
 * own, timed by the raceCount() routine, which settles its votes.
 */
#include "minigames/road/touch_controller.h"

#include <algorithm>
#include <cmath>

#include "campaign/events/event_finish.h"
#include "campaign/map/map.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "minigames/road/bus.h"
#include "minigames/road/vehicles.h"
#include "sound/vorn_audio_source.h"
#include "state/contents_data.h"
#include "state/garage_effects.h"
#include "state/lang.h"
#include "state/score_utils.h"
#include "ui/theme.h"

namespace vorn {

engine::Handle<TouchController> TouchController::instance;

namespace {

const bool kReset = engine::ResetRegistry::add("TouchController", [] { TouchController::instance = {}; });

constexpr float kDegrees = 57.29578f;
constexpr float kHalf = 0.5f;
constexpr float kHintSeconds = 6.0f;

void show(const engine::Handle<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void setText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (text) text->setText(value);
}

std::string percent(float value, int decimals) {
    char text[32];
    // The percent sign goes in front: 12.5 with two decimals gives "%12.50".
    std::snprintf(text, sizeof text, "%%%.*f", decimals, static_cast<double>(value));
    return text;
}

void alpha(const engine::Handle<engine::Image>& image, float a) {
    if (!image) return;
    engine::Color c = image->color();
    c.a = a;
    image->setColor(c);
}

const char* schemeKey(ControllerType type) {
    switch (type) {
        case ControllerType::DIRECTION: return "ROAD_CONTROL_WHEEL";
        case ControllerType::ARROW: return "ROAD_CONTROL_ARROWS";
        case ControllerType::GYRO: return "ROAD_CONTROL_TILT";
        default: return "ROAD_CONTROL_SLIDE";
    }
}

}  // namespace

void TouchController::awake() { instance = this; }

void TouchController::onDestroy() {
    // A newer controller may have taken the place in awake(); it must not be cleared by the old
    // one going away.
    if (instance.get() == this) instance = {};
}

void TouchController::start() {
    if (directionCenter && directionCenter->parent() && directionCenter->parent()->parent() &&
        directionCenter->parent()->parent()->parent()) {
        // Moves the centre up beside its former grandparent. All three ancestors are checked
        // first, since each one is dereferenced on the way.
        directionCenter->setParent(directionCenter->parent()->parent()->parent());
    }
    setType(controllerType());
    refreshPoliceCount();
    if (handRect) {
        engine::UiFactory::rect(*handRect).setAnchoredPosition({0, 180});
        handTween_ = engine::Tweens::anchoredMoveY(*handRect, 115, 0.1f).setLoops(-1, engine::LoopType::Yoyo);
    }
}

void TouchController::setUp(const VisitLevel& level) {
    const JsonNode common = ContentsData::commonParams();
    slideControllerSense = common.HasField("slideControllerSense") ? common["slideControllerSense"].n() : 1.0f;
    setVotes(0);
    healthFill_ = 1;
    setHealth(100);
    // Must come before setRoadTime(), which divides by it; the minimum of 1 keeps that division
    // away from zero.
    roadFinishTime = std::max(1.0f, level.time);
    setRoadTime(level.time);
    taptapAddSpeed = level.taptapAddSpeed;
    refreshPoliceCount();
}

float TouchController::votes() const { return votesFill_ * 100.0f; }

void TouchController::setVotes(float value) {
    // Kept as a 0 to 1 fill, so additions are cut at the ends: 95 votes plus 10 become 100, and 3
    // minus 10 become 0.
    votesFill_ = std::clamp(value / 100.0f, 0.0f, 1.0f);
    if (votesBar) votesBar->setFillAmount(votesFill_);
    setText(votesText, percent(votes(), 2));
}

float TouchController::health() const { return healthFill_ * 100.0f; }

void TouchController::setHealth(float value) {
    healthFill_ = std::clamp(value / 100.0f, 0.0f, 1.0f);
    if (healthBar) healthBar->setFillAmount(healthFill_);
    setText(healthText, percent(std::round(health()), 0));
    // The failure goes by the exact fill and not by the rounded label: a health of 0.4 reads "%0",
    // yet the trip goes on.
    if (healthFill_ <= 0) damageFailure();
}

void TouchController::setRoadTime(float value) {
    // A value at or below zero is stored as it is. fixedUpdate() then stops counting, so the
    // time-out is not reported again at each step.
    mRoadTime = value;
    if (roadTimeBar) roadTimeBar->setFillAmount(std::clamp(value / roadFinishTime, 0.0f, 1.0f));
    if (value > 0) {
        setText(roadTimeText, RoadRules::timeLabel(value));
    } else {
        setText(roadTimeText, RoadRules::timeLabel(0));
        timeFailure();
    }
}

int TouchController::policeCount() const { return GarageEffects::policeCount(); }

void TouchController::refreshPoliceCount() {
    const int count = policeCount();
    setText(policeBadgeText, std::to_string(std::max(0, count)));
    show(policeButton, count > 0);
}

// Gives the steering for the current scheme. coverRotation is true once the finger is lifted: the
// slider and arrow schemes then steer from coverAngle, turned to the opposite sign, instead of
// from the finger. A coverAngle of 2 asks for -14 before the clamp.
float TouchController::slide() const {
    constexpr float m = RoadRules::kDirectionMinMax;
    switch (type_) {
        case ControllerType::DIRECTION: return RoadRules::directionSteering(wheelZ_);
        case ControllerType::SLIDE: {
            const float raw = coverRotation ? std::clamp(coverAngle * -7, -m, m) : mSlide;
            return RoadRules::slideSteering(raw, slideControllerSense);
        }
        case ControllerType::ARROW:
            // Arrow presses move mSlide between -1 and 1, so it is scaled to the full range here;
            // in the slide scheme mSlide is a drag distance and goes through slideSteering()
            // instead.
            if (!coverRotation) return mSlide * m;
            return std::clamp(coverAngle * -7, -m, m);
        default: return RoadRules::gyroSteering(engine::Input::acceleration().x);
    }
}

float TouchController::GetAxis(std::string_view name) const {
    float value = 0;
    if (name == "Horizontal") value = slide() / RoadRules::kDirectionMinMax;
    else if (name == "Vertical") value = throttle;
    else return 0;
    // On-screen input wins, and the engine's own axis counts just while the touch value is exactly
    // 0. Names other than the two above have already returned 0 without asking the engine.
    return value == 0 ? engine::Input::getAxis(name) : value;
}

void TouchController::setType(ControllerType type) {
    type_ = type;
    // The slide scheme shows the wheel as well, because onSlideDrag() turns it to picture the
    // steering. The slider's handle stays hidden until a press places it.
    const bool wheel = type == ControllerType::DIRECTION || type == ControllerType::SLIDE;
    show(direction, wheel);
    show(slideRoot, type == ControllerType::SLIDE);
    show(slideHandle, false);
    show(slideHandleBgr, false);
    show(arrow, type == ControllerType::ARROW);
    show(gyroRect, type == ControllerType::GYRO);
    if (schemeText) schemeText->setText(Lang::text(schemeKey(type)));
}

// Steps through wheel, slide, arrows and tilt, then back to the wheel, and stores the choice
// before showing it.
void TouchController::onControllerChangeClick() {
    ControllerType next = ControllerType::SLIDE;
    switch (type_) {
        case ControllerType::DIRECTION: next = ControllerType::SLIDE; break;
        case ControllerType::SLIDE: next = ControllerType::ARROW; break;
        case ControllerType::ARROW: next = ControllerType::GYRO; break;
        default: next = ControllerType::DIRECTION; break;
    }
    ControllerSetting::set(next);
    setType(next);
}

void TouchController::fixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    // Tapping speed drains by 5 a second during the race and stops at 0, so the player has to keep
    // tapping.
    if (m_taptapMode) taptapSpeed = std::max(0.0f, taptapSpeed - 5 * dt);
    if (bus) {
        // The shown speed is cut to a whole number: a calcSpeed of 21.5 makes 64.5 and reads "64
        // km/h".
        setText(speedText, std::to_string(static_cast<int>(std::max(0.0f, bus->calcSpeed * 3))) + " km/h");
        if (distanceHudImage && bus->owner) {
            distanceHudImage->setFillAmount(std::clamp(bus->busDistance / bus->owner->cityDistance, 0.0f, 1.0f));
        }
    }
    if (type_ == ControllerType::GYRO && gyroRect) gyroRect->transform().setLocalEulerAngles({0, 0, -slide()});
    if (hint && hint->activeSelf() && bus && bus->playState != Bus::kPrepare) {
        // Time counts towards hiding the hint once the bus has left the prepare state, so a long
        // way in does not use it up.
        hintShown_ += dt;
        if (GetAxis("Vertical") > 0 || hintShown_ > kHintSeconds) hint->setActive(false);
    }
    // The clock stops at the city limit: a time-out during the arrival is no failure.
    if (mRoadTime > 0 && !arrived_ && !stopped_) setRoadTime(mRoadTime - dt);
}

// Stops the trip once. stopped_ holds back further failures and the clock until the callback runs,
// which resumes with half health; after arrival damage no longer counts.
void TouchController::damageFailure() {
    if (stopped_ || arrived_) return;
    stopped_ = true;
    throttle = 0;
    engine::Handle<TouchController> self(this);
    EventFinish::roadStopped(RoadStop::Damaged, [self] {
        if (!self) return;
        self->stopped_ = false;
        self->setHealth(50);
    });
}

void TouchController::timeFailure() {
    if (stopped_ || arrived_) return;
    stopped_ = true;
    throttle = 0;
    engine::Handle<TouchController> self(this);
    EventFinish::roadStopped(RoadStop::TimeIsUp, [self] {
        if (!self) return;
        self->stopped_ = false;
        // Written directly, without setRoadTime(): the bar and label catch up at the next
        // fixedUpdate(), which counts down from these 10 seconds.
        self->mRoadTime = 10;
    });
}

// --- throttle, brake, police ---

void TouchController::onThrottleSpeedPointerDown() { throttle = 1; }

void TouchController::onThrottleSlowPointerDown() {
    if (bus && bus->breakSound) bus->breakSound->play();
    // Braking is a quarter of full throttle in reverse, and it lasts until the pointer is lifted.
    throttle = -0.25f;
}

void TouchController::onThrottlePointerUp() { throttle = 0; }

void TouchController::onPoliceClick() {
    // An escort is called from the road: not in a race, on the way in or at the finish.
    if (!bus || bus->playState != Bus::kPlay || stopped_ || policeCount() <= 0) return;
    // Spent before the refresh, so that the badge and the button show what is left.
    GarageEffects::usePolice();
    refreshPoliceCount();
    bus->changePlayMode("police");
}

// --- the wheel ---

void TouchController::turnWheel(float z, float seconds) {
    if (!direction) return;
    // A drag reports every frame: a turn already under way to the same angle goes on.
    if (wheelTween_.isActive() && wheelTarget_ == z) return;
    wheelTarget_ = z;
    engine::Handle<TouchController> self(this);
    wheelTween_.kill();
    // The tween starts from the present angle and writes wheelZ_ as well as the picture. slide()
    // reads wheelZ_ in the wheel scheme, so the steering eases along with what is seen.
    wheelTween_ = engine::Tweens::value(wheelZ_, z, seconds, [self](float v) {
        if (!self) return;
        self->wheelZ_ = v;
        if (self->direction) self->direction->transform().setLocalEulerAngles({0, 0, v});
    });
}

void TouchController::onDirectionPointerDown(engine::Vector2 at) {
    coverRotation = false;
    wheelTween_.kill();
    if (directionPositioner) engine::UiFactory::rect(*directionPositioner).setAnchoredPosition(at);
    // Remembers the angle of the grip, so a drag turns the wheel relative to it and not to the
    // finger's absolute place. A press at (0, 100) stores 90 degrees; dragging on to (100, 0) then
    // passes 0 and 90 to wheelAngle().
    dirMx = std::atan2(at.y, at.x) * kDegrees;
}

void TouchController::onDirectionDrag(engine::Vector2 at) {
    // The wheel is on screen in the slide scheme too, where a drag on it counts as a slider move.
    if (type_ == ControllerType::SLIDE) return onSlideDrag(at);
    if (directionPositioner) engine::UiFactory::rect(*directionPositioner).setAnchoredPosition(at);
    turnWheel(RoadRules::wheelAngle(std::atan2(at.y, at.x) * kDegrees, dirMx), 0.1f);
}

void TouchController::onDirectionPointerUp() {
    coverRotation = true;
    turnWheel(0, 0.2f);
}

// --- the slider ---

void TouchController::tweenSlide(float to, float seconds) {
    engine::Handle<TouchController> self(this);
    // Two tweens must not write mSlide together; the new one takes over from the value reached so
    // far.
    slideTween_.kill();
    slideTween_ = engine::Tweens::value(mSlide, to, seconds, [self](float v) {
        if (self) self->mSlide = v;
    });
}

void TouchController::onSlidePointerDown(engine::Vector2 at) {
    coverRotation = false;
    // A return to the middle may still be running from the last release. Left alive, it would
    // overwrite the zero set below.
    slideTween_.kill();
    wheelTween_.kill();
    show(slideHandle, true);
    show(slideHandleBgr, true);
    if (slideHandleBgr) engine::UiFactory::rect(*slideHandleBgr).setAnchoredPosition(at);
    if (slideHandle) engine::UiFactory::rect(*slideHandle).setAnchoredPosition(at);
    mSlide = 0;
}

void TouchController::onSlideDrag(engine::Vector2 at) {
    if (!slideHandle || !slideHandleBgr) return;
    auto& handle = engine::UiFactory::rect(*slideHandle);
    const engine::Vector2 base = engine::UiFactory::rect(*slideHandleBgr).anchoredPosition();
    handle.setAnchoredPosition({at.x, base.y});
    // Steering is measured from where the press began, horizontally only: pressed at x 100 and
    // dragged to 140, mSlide becomes 12. The handle keeps the base's height whatever the finger
    // does.
    mSlide = (at.x - base.x) * 0.3f;
    // The wheel picture turns by the negated steering, since a positive z angle is a turn to the
    // left on screen.
    turnWheel(-slide(), 0.1f);
}

void TouchController::onSlidePointerUp() {
    coverRotation = true;
    show(slideHandle, false);
    show(slideHandleBgr, false);
    tweenSlide(0, 0.2f);
    turnWheel(0, 0.2f);
}

// --- the arrows ---

void TouchController::onArrowPointerDown(engine::Vector2 at) {
    coverRotation = false;
    if (arrowPositioner) engine::UiFactory::rect(*arrowPositioner).setAnchoredPosition(at);
    // The 40 units around the middle are neutral: x at -30 steers left, 25 steers right, and 10
    // eases back to straight. Half a second of easing builds the steering up gradually.
    if (at.x < -20) {
        alpha(arrowLeftImage, 1);
        alpha(arrowRightImage, kHalf);
        tweenSlide(-1, 0.5f);
    } else if (at.x > 20) {
        alpha(arrowLeftImage, kHalf);
        alpha(arrowRightImage, 1);
        tweenSlide(1, 0.5f);
    } else {
        alpha(arrowLeftImage, kHalf);
        alpha(arrowRightImage, kHalf);
        tweenSlide(0, 0.5f);
    }
}

void TouchController::onArrowPointerUp() {
    coverRotation = true;
    alpha(arrowLeftImage, kHalf);
    alpha(arrowRightImage, kHalf);
    // With coverRotation on, slide() no longer reads mSlide; easing it back matters for the next
    // press, which starts from the value reached.
    tweenSlide(0, 0.5f);
}

// --- the tapping race ---

void TouchController::tapTapMode(bool on) {
    m_taptapMode = on;
    if (handRect) {
        engine::UiFactory::rect(*handRect).setAnchoredPosition({0, 180});
        // The endless loop begun in start() or by an earlier call has to end first, or two tweens
        // would move the hand at once.
        handTween_.kill();
        handTween_ = engine::Tweens::anchoredMoveY(*handRect, 115, 0.1f).setLoops(-1, engine::LoopType::Yoyo);
    }
    // The two panels trade places: the tapping panel slides in from the side while the driving
    // controls drop out below, and the reverse when the mode ends.
    if (taptapPanel) engine::Tweens::anchoredMoveX(*taptapPanel, on ? 0.0f : 465.0f, 0.2f);
    if (controllerPanel) engine::Tweens::anchoredMoveY(*controllerPanel, on ? -750.0f : 0.0f, 0.2f);
    if (taptapCounterText) taptapCounterText->gameObject().setActive(on);
    if (on) {
        taptapSpeed = 0;
        racePassed_ = false;
        startRoutine(raceCount());
    }
}

void TouchController::onTapTapClick() {
    // Works against the drain in fixedUpdate(): at two taps a second, a tap has to add more than
    // 2.5 for the speed to grow.
    if (m_taptapMode) taptapSpeed += taptapAddSpeed * GarageEffects::busEngineEffect();
}

// Runs the race for up to ten seconds, then settles it. The positions are compared once a second,
// after each wait, so the last chance to pass comes when the "1" has had its full second. Drawing
// level counts as passing.
engine::Routine TouchController::raceCount() {
    engine::Handle<TouchController> self(this);
    if (taptapCounterText) taptapCounterText->setColor(Theme::highlight);
    bool passed = false;
    for (int i = 0; i < 10; ++i) {
        if (taptapCounterText) {
            taptapCounterText->setText(std::to_string(10 - i));
            taptapCounterText->gameObject().transform().setLocalScale({0, 0, 0});
            engine::Tweens::scale(taptapCounterText->gameObject(), 1.0f, 0.1f);
        }
        co_await engine::WaitSeconds{1.0f};
        if (bus && bus->myBus && bus->rivalBus &&
            bus->myBus->transform().localPosition().z >= bus->rivalBus->transform().localPosition().z) {
            // Ends the rival's running tweens as soon as it is passed.
            engine::Tweens::kill(*bus->rivalBus);
            passed = true;
            break;
        }
    }
    // Ends both the taps and the drain, so taptapSpeed keeps its last value from here on.
    m_taptapMode = false;
    racePassed_ = passed;
    const float add = bus && bus->owner ? bus->owner->levelJson.passRivalAddVotes : 0.0f;
    // The label drops the fraction while the votes use the full amount: 7.5 shows as 7 but adds or
    // takes 7.5.
    const std::string amount = std::to_string(static_cast<int>(add));
    if (taptapCounterText) {
        taptapCounterText->gameObject().transform().setLocalScale({0, 0, 0});
        engine::Tweens::scale(taptapCounterText->gameObject(), 1.0f, 0.3f).setEase(engine::Ease::OutBack);
        taptapCounterText->setColor(passed ? Theme::ok : Theme::danger);
        taptapCounterText->setText(passed ? "%" + amount : "-%" + amount);
    }
    if (passed) {
        ScoreUtils::addData("passOthers", static_cast<float>(Map::selectedCityLevel() + 1));
        setVotes(votes() + add);
    } else {
        setVotes(votes() - add);
    }
    // Leaves the result on screen for three seconds before the road switches the challenge camera.
    co_await engine::WaitSeconds{3.0f};
    if (self && bus && bus->owner) bus->owner->onToggleChallangeCam();
}

}  // namespace vorn
