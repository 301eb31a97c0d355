#pragma once
// The road trip's controls and gauges: the four steering schemes, throttle and brake, the
// police button, the tapping race against a rival bus, and the votes, health, time, speed
// and distance gauges with the two failures they raise (damage, time-out).
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "minigames/road/road_rules.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vorn {

class Bus;
struct VisitLevel;

class TouchController : public engine::Component, public ControllerTypeListener {
public:
    static engine::Handle<TouchController> instance;

    engine::Handle<Bus> bus;
    engine::Handle<engine::GameObject> gyroRect, direction, directionPositioner, directionCenter, arrowPositioner;
    engine::Handle<engine::GameObject> controllerPanel, taptapPanel, handRect, arrow, slideRoot, slideHandleBgr,
        slideHandle, policeButton, controls, hint;
    engine::Handle<engine::Image> arrowLeftImage, arrowRightImage;
    engine::Handle<engine::Text> taptapCounterText, speedText, policeBadgeText, votesText, healthText, roadTimeText,
        schemeText;
    engine::Handle<engine::Image> distanceHudImage, votesBar, healthBar, roadTimeBar;
    float dirMx = 0;
    float mRoadTime = 0;
    float roadFinishTime = 60;
    float mSlide = 0;
    float coverAngle = 0;
    float throttle = 0;
    bool coverRotation = true;
    float taptapAddSpeed = 1.4f;
    float slideControllerSense = 1;
    bool m_taptapMode = false;
    float taptapSpeed = 0;

    // The stored scheme ("controllerType", see ControllerSetting).
    static ControllerType controllerType() { return ControllerSetting::get(); }
    // The settings dialog chose another scheme.
    void setControllerType(ControllerType type) override { setType(type); }
    ControllerType type() const { return type_; }

    // The level's time and tapping boost, the content's slider sense, full health, no votes.
    void setUp(const VisitLevel& level);

    float votes() const;
    void setVotes(float value);
    float health() const;
    void setHealth(float value);
    float roadTime() const { return mRoadTime; }
    void setRoadTime(float value);
    int policeCount() const;
    void refreshPoliceCount();
    float slide() const;
    float GetAxis(std::string_view name) const;
    void setType(ControllerType type);
    void tapTapMode(bool on);
    // Game time stands still for the bus while a failure dialog is up; the trip ends once.
    bool stopped() const { return stopped_; }

    void onTapTapClick();
    void onThrottleSpeedPointerDown();
    void onThrottlePointerUp();
    void onThrottleSlowPointerDown();
    void onControllerChangeClick();
    // Screen points of the finger, in the canvas's reference units from the widget's centre.
    void onDirectionPointerDown(engine::Vector2 at);
    void onDirectionDrag(engine::Vector2 at);
    void onDirectionPointerUp();
    void onArrowPointerDown(engine::Vector2 at);
    void onArrowPointerUp();
    void onSlidePointerDown(engine::Vector2 at);
    void onSlideDrag(engine::Vector2 at);
    void onSlidePointerUp();
    void onPoliceClick();
    // The bus has arrived: the timer stops and no failure can end the trip any more.
    void arrived() { arrived_ = true; }
    bool racePassed() const { return racePassed_; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    engine::Routine raceCount();
    void damageFailure();
    void timeFailure();
    void turnWheel(float z, float seconds);
    void tweenSlide(float to, float seconds);

    float votesFill_ = 0;
    float healthFill_ = 1;
    bool stopped_ = false;
    // Seconds driven with the hint still up: it goes once the bus is sped up, or after a while.
    float hintShown_ = 0;
    bool arrived_ = false;
    bool racePassed_ = false;
    ControllerType type_ = ControllerType::SLIDE;
    engine::TweenHandle wheelTween_;
    engine::TweenHandle slideTween_;
    engine::TweenHandle handTween_;
    float wheelZ_ = 0;
    float wheelTarget_ = 0;
};

}  // namespace vorn
