/*
 * Plays the road scene from loading to the return to the map, with scripted keys, taps, drags and
 * tilts, and checks what the player and the campaign get from it. Most tests call open(), which
 * returns once the bus is driving, then arrange the traffic by hand, run frames and read the state
 * back. Bus, traffic and controls are reached through the scene's static instances, so a scene has
 * to be loaded first. Input is scheduled for a coming frame and does nothing until frames run.
 * Tests that settle a trip end in accept() and look at the summary lines and reported events.
 */
#include "minigames/road/road_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "campaign/map/map.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/key.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/path_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "minigames/road/bus.h"
#include "minigames/road/other_vehicle.h"
#include "minigames/road/road_bot.h"
#include "minigames/road/tabela.h"
#include "minigames/road/touch_controller.h"
#include "minigames/road/vehicles.h"
#include "party/menu/controller_type.h"
#include "party/resource_pictures.h"
#include "services/road/road_layout.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/garage_effects.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "state/score_utils.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

constexpr const char* kFinish = "Canvas/EventFinishDialog";
constexpr const char* kReturn = "Canvas/EventFinishDialog/insideBgr/returnButton";
constexpr const char* kControls = "Canvas/Screen/TouchController/controllerPanel/controls/";
constexpr const char* kTapButton = "Canvas/Screen/TouchController/taptapPanel/taptapButton";

// The accessors look the scene's objects up again on each call, so they follow a scene that a test
// loads a second time. bus() goes through vehicles() and needs it to be non-null, which open()
// asserts before anything else.
class RoadScreenTest : public CampaignTest {
protected:
    // The map's choices are statics that outlive a test, so they are set anew each time; one test
    // below turns canMiniGameRevive off.
    void SetUp() override {
        CampaignTest::SetUp();
        RoadScreen::registerScene();
        VornRules::isInitialized = true;
        Map::selectedCity = "ADANA";  // road 2, level 3
        Map::canMiniGameRevive = true;
    }

    // A test may end with a key still held, as the thin traffic one does with Up. The releases are
    // scheduled for the next frame, so frames have to run before the base class tears down.
    void TearDown() override {
        release(engine::Key::Up);
        release(engine::Key::Left);
        release(engine::Key::Right);
        frames(2);
        CampaignTest::TearDown();
    }

    void open() {
        load("Road2");
        ASSERT_NE(vehicles(), nullptr);
        EXPECT_EQ(bus()->playState, Bus::kPrepare) << "the bus waits 3 s";
        seconds(3.2f);
        ASSERT_EQ(bus()->playState, Bus::kPlay);
        ASSERT_TRUE(vehicles()->isPlaying);
    }

    static Vehicles* vehicles() { return Vehicles::instance.get(); }
    static Bus* bus() { return vehicles()->bus.get(); }
    static TouchController* controls() { return TouchController::instance.get(); }
    // Right of the road's centre line, as the traffic's lanes count: where the bus steers to,
    // and where its body is.
    static float lateral() { return -bus()->slide; }
    // Takes the body's offset from the road's centre at the bus's own distance and projects it
    // onto the road's right-hand direction, so height and any lead along the road drop out.
    static float bodyLateral() {
        const float d = bus()->distance;
        const engine::Vector3 off = bus()->gameObject().transform().position() - vehicles()->roadPosition(d);
        return engine::Vector3::dot(off, vehicles()->roadRight(d));
    }

    void press(engine::Key key) { script().keyDown(engine::Time::frameCount() + 1, key); }
    void release(engine::Key key) { script().keyUp(engine::Time::frameCount() + 1, key); }

    // Sends every vehicle far ahead, out of the way; recycling then leaves them there.
    static void clearRoad() {
        // k runs on across all lanes, so no two vehicles get the same distance: the first goes 600
        // ahead, the next 612, then 624.
        int k = 0;
        for (OtherVehicle* v : vehicles()->traffic()) {
            v->distance = bus()->distance + 600 + 12.0f * static_cast<float>(k++);
            v->setTransfom(false);
        }
        vehicles()->firstCarPassed = {false, false, false, false};
    }

    // One vehicle of `lane` put `ahead` units in front of the bus at lateral offset `slide`.
    static OtherVehicle* place(int lane, float ahead, float slide) {
        // Moves the lane's first vehicle instead of making a new one. A second call for the same
        // lane therefore moves the same vehicle, and the lane must not be empty.
        OtherVehicle* v = vehicles()->allVehicles[lane].front().get();
        v->distance = bus()->distance + ahead;
        v->slide = v->avoidSlide = v->slideStart = slide;
        // Marks left from earlier driving are cleared, because tests read loveDecision and
        // accident afterwards as proof of what happened to this vehicle.
        v->loveDecision = v->loving = v->accident = false;
        v->setTransfom(false);
        return v;
    }

    // Counts the limit in frames at 60 a second, so 5 means at most 300 frames. The condition is
    // tested before each frame and once more at the end, so success on the last frame still counts
    // and done must bear being called repeatedly.
    static bool waitFor(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) frames(1);
        return done();
    }

    // The button is tapped twice on purpose: callers then expect exactly one new summary line, so
    // the second tap must not settle the trip again.
    void accept() {
        ASSERT_TRUE(exists(kFinish));
        tap(kReturn);
        tap(kReturn);
        seconds(1.0f);
    }
};

TEST_F(RoadScreenTest, TheUpArrowDrivesTheBusAlongTheRoadPastTrafficToTheCityLimitAndTheTripSettlesOnce) {
    open();
    const float maxSpeed = bus()->law.maxSpeed;
    clearRoad();
    // A slow car in the far left lane, out of the bus's way.
    OtherVehicle* car = place(0, 30, -5);
    // Below the bus's floor speed of 15, so the bus is bound to catch up with it.
    car->speed = 8;
    // The limit has to lie beyond what the bus covers in the four seconds checked below, since
    // arriving empties the traffic that car belongs to.
    vehicles()->cityDistance = bus()->busDistance + 220;
    const float before = share("ADANA");
    const int lines = summaryLines();
    const float start = bus()->distance;
    press(engine::Key::Up);
    seconds(4.0f);
    EXPECT_GT(bus()->speed, 30.0f) << "the throttle speeds the bus up";
    EXPECT_LE(bus()->speed, maxSpeed);
    EXPECT_GT(bus()->distance, start + 80);
    EXPECT_TRUE(bus()->isGrounded);
    EXPECT_LT(std::fabs(lateral()), 7.0f) << "on the road, inside the barriers";
    const float gap = (bus()->gameObject().transform().position() - vehicles()->roadPosition(bus()->distance)).length();
    EXPECT_LT(gap, 8.0f) << "the bus is where the road search says it is";
    EXPECT_TRUE(car->loveDecision) << "overtaken";
    EXPECT_EQ(vehicles()->overtakes(), 1);
    EXPECT_EQ(vehicles()->touches(), 0);
    EXPECT_EQ(controls()->health(), 100.0f);
    // One overtake is worth 2 here, and the bar started from nothing.
    EXPECT_EQ(text("Canvas/Screen/TouchController/hud/votesBar/votesBarText"), "%2.00");

    ASSERT_TRUE(waitFor([] { return bus()->playState == Bus::kArrived; }, 15));
    release(engine::Key::Up);
    EXPECT_TRUE(bus()->tabela->shown());
    EXPECT_NE(engine::GameObject::find("Vehicles/ExtraBus1"), nullptr) << "the convoy drives past the sign";
    EXPECT_TRUE(vehicles()->traffic().empty());
    EXPECT_FALSE(exists(kFinish)) << "the finish camera turns first";
    // The dialog comes only when the camera has finished turning, so the wait is tied to that
    // constant with half a second to spare.
    seconds(Tabela::kCameraTurnSeconds + 0.5f);
    ASSERT_TRUE(exists(kFinish));
    accept();
    EXPECT_EQ(scene(), "Map");
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_LT(share("ADANA"), before) << "2 % of the votes bar is a poor visit";
    EXPECT_EQ(CurrentGame::city(), "ADANA") << "the party has arrived";
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_travel_fail"});
}

TEST_F(RoadScreenTest, ASideTouchCostsVotesAndAHeadOnHitAlsoDamagesTheBus) {
    open();
    clearRoad();
    // A trip starts with no votes, so some are given first; otherwise there would be nothing for
    // the touches to take away.
    controls()->setVotes(50);
    // Settled in its lane, the bus runs straight along the road.
    seconds(1.5f);
    // Alongside the bus's right side, overlapping it (a vehicle stands 6 ahead of its distance).
    OtherVehicle* side = place(3, 2.5f - OtherVehicle::kEndDistance, bodyLateral() + 2.15f);
    side->speed = 0;
    frames(6);
    EXPECT_TRUE(side->accident) << "a touched vehicle stops";
    EXPECT_EQ(controls()->votes(), 45.0f);
    EXPECT_EQ(controls()->health(), 100.0f) << "a side touch does no damage";

    // Placed at the bus's actual lateral position, not the one it steers to, so that the hit is
    // square from the front.
    OtherVehicle* ahead = place(2, 25 - OtherVehicle::kEndDistance, bodyLateral());
    ahead->speed = 0;
    ASSERT_TRUE(waitFor([&] { return ahead->accident; }, 5));
    frames(2);
    // Each touch costs 5 votes whichever way it lands: 50, then 45, then 40.
    EXPECT_EQ(controls()->votes(), 40.0f);
    EXPECT_LT(controls()->health(), 100.0f);
    EXPECT_LE(controls()->health(), 97.0f) << "at least 1 × the divisor 3";
    EXPECT_LT(bus()->speed, 15.5f) << "the hit takes the speed";
}

TEST_F(RoadScreenTest, ATimeOutDuringTheArrivalSettlesTheTripOnceWithItsVotes) {
    open();
    clearRoad();
    controls()->setVotes(80);
    vehicles()->cityDistance = bus()->busDistance + 25;
    press(engine::Key::Up);
    ASSERT_TRUE(waitFor([] { return bus()->playState == Bus::kArrived; }, 5));
    release(engine::Key::Up);
    // With 0.3 s left and two seconds run, a clock that still ticked after arrival would run out
    // and end the trip a second time.
    controls()->setRoadTime(0.3f);
    const int lines = summaryLines();
    seconds(2.0f);
    EXPECT_FALSE(exists(kFinish)) << "the clock stopped at the city limit";
    EXPECT_EQ(controls()->roadTime(), 0.3f);
    // A tap ends the finish camera's turn at once.
    tap("Canvas/Screen/TouchController/hud");
    ASSERT_TRUE(exists(kFinish));
    accept();
    EXPECT_EQ(scene(), "Map");
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_travel_success"});
    EXPECT_FLOAT_EQ(reportedScore("minigame_travel_success"), 80);
}

// A vehicle recycled back behind a lane's traffic is put clear of the bus's body, not on its
// back, whatever the gap drawn.
TEST_F(RoadScreenTest, AVehicleBroughtBackBehindTheTrafficKeepsClearOfTheBus) {
    open();
    clearRoad();
    // Equal bounds take the chance out of the gap drawn, so the vehicle would land in the same bad
    // place on every run.
    vehicles()->minAddDist = vehicles()->maxAddDist = 20;
    vehicles()->firstCarPassed[1] = true;
    auto& lane = vehicles()->allVehicles[1];
    // The rearmost body 11 ahead of the bus: the next one back would be drawn 20 behind it.
    for (size_t k = 0; k < lane.size(); ++k) {
        // With the body 6 ahead of distance, the lane's bodies stand 11, 61, 111 and so on in
        // front. A gap of 20 behind the first would put the next at 11 - 20 = -9, against the bus.
        lane[k]->distance = bus()->distance + 5 + 50.0f * static_cast<float>(k);
        lane[k]->setTransfom(false);
    }
    frames(2);
    for (const auto& v : lane) {
        // A body may be anywhere in front, but behind it has to keep at least kBusClearance; the
        // stretch between is where it would overlap the bus.
        const float body = v->distance + OtherVehicle::kEndDistance - bus()->distance;
        EXPECT_TRUE(body > 0 || body <= -Vehicles::kBusClearance) << "a body " << body << " along the bus";
    }
}

// A vehicle put in its place at once, as a recycled one is far along the loop, faces along the
// road there, not across it from where it was.
TEST_F(RoadScreenTest, AVehiclePlacedFarAheadFacesAlongTheRoadAtOnce) {
    open();
    const std::vector<OtherVehicle*> traffic = vehicles()->traffic();
    ASSERT_FALSE(traffic.empty());
    for (OtherVehicle* v : traffic) {
        // A quarter of the loop is a jump far larger than any driving step, so a heading taken
        // from the old place to the new one would point across the road.
        v->distance += vehicles()->roadDistance / 4;
        v->setTransfom(false);
        // The road's direction is measured over two units around the point halfway between the
        // vehicle's distance and its body, then flattened so that a slope does not count.
        const float mid = v->distance + OtherVehicle::kEndDistance / 2;
        engine::Vector3 along = vehicles()->roadPosition(mid + 1) - vehicles()->roadPosition(mid - 1);
        along.y = 0;
        along = along * (1.0f / along.length());
        // A cosine of 0.97 allows about 14 degrees between the vehicle and the road.
        EXPECT_GT(engine::Vector3::dot(v->gameObject().transform().forward(), along), 0.97f)
            << "lane " << v->laneId << " at " << v->distance;
    }
}

TEST_F(RoadScreenTest, DamageToZeroStopsTheTripOnceHoweverManyHitsArriveTogether) {
    open();
    Map::canMiniGameRevive = false;
    controls()->setHealth(2);
    const int lines = summaryLines();
    // All three hits land before a frame runs, so the end of the trip has to be guarded when a hit
    // is taken, not by a later update.
    for (int i = 0; i < 3; ++i) bus()->crash(3, 1, false);
    frames(2);
    ASSERT_TRUE(exists(kFinish));
    EXPECT_EQ(engine::GameObject::findObjectsOfType<TouchController>().size(), 1u);
    EXPECT_TRUE(controls()->stopped());
    accept();
    EXPECT_EQ(scene(), "Map");
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_travel_fail"});
}

TEST_F(RoadScreenTest, ReachingARivalBusStartsATappingRaceThatFastTapsWin) {
    open();
    clearRoad();
    controls()->setVotes(50);
    const float bonus = vehicles()->levelJson.passRivalAddVotes;
    const int rivals = vehicles()->totalRivals;
    // Far to the left and slow: the race has to start from drawing level with the rival, without
    // touching it.
    OtherVehicle* rival = place(0, 20, -5);
    rival->speed = 5;
    vehicles()->changeCarWithRivalBus(*rival, true);
    press(engine::Key::Up);
    ASSERT_TRUE(waitFor([] { return bus()->playState == Bus::kChallange; }, 6));
    release(engine::Key::Up);
    // The rival is used up when the race starts, whether it is then won or lost.
    EXPECT_EQ(vehicles()->totalRivals, rivals - 1);
    EXPECT_TRUE(vehicles()->traffic().empty()) << "the side view clears the road";
    EXPECT_TRUE(controls()->m_taptapMode);
    frames(15);
    // i counts frames, not taps: each round schedules one click and runs two frames, which makes
    // about 30 taps a second for at most five seconds. The loop ends early once the race is
    // decided.
    for (int i = 0; i < 60 * 5 && controls()->m_taptapMode; i += 2) {
        script().click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(engine::PathInput::find(kTapButton)));
        frames(2);
    }
    EXPECT_TRUE(controls()->racePassed());
    EXPECT_FLOAT_EQ(controls()->votes(), 50 + bonus);
    EXPECT_EQ(text("Canvas/Screen/TouchController/taptapPanel/taptapCounterText"),
              "%" + std::to_string(static_cast<int>(bonus)));
    // selectedCityLevel() counts from zero, while the score entry holds the level counted from
    // one.
    EXPECT_EQ(ScoreUtils::scoresData()["passOthers"].n(), static_cast<float>(Map::selectedCityLevel() + 1));
    seconds(3.5f);
    EXPECT_EQ(bus()->playState, Bus::kPlay) << "back to driving";
    EXPECT_EQ(vehicles()->traffic().size(), static_cast<size_t>(4 * vehicles()->levelJson.traffic)) << "fresh traffic";
}

// Getting ready, the side camera comes down behind the bus and looks along the road it is
// about to take; in a race it stands beside the bus, so both buses show side by side.
TEST_F(RoadScreenTest, TheOpeningShowsTheBusFromBehindAlongTheRoadAndARaceFromBeside) {
    using engine::Vector3;
    // Compares the angle between the camera's forward direction and the point with half the field
    // of view, so 60 degrees admits a point up to 30 off the centre. It does not tell whether
    // something stands in between.
    auto inView = [](const engine::Camera& camera, Vector3 point) {
        const engine::Transform& eye = camera.gameObject().transform();
        Vector3 to = point - eye.position();
        to = to * (1.0f / to.length());
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // so it is clamped first; the factor turns radians into degrees.
        const float angle = std::acos(std::clamp(Vector3::dot(to, eye.forward()), -1.0f, 1.0f)) * 57.29578f;
        return angle < camera.fieldOfView / 2;
    };
    load("Road2");
    ASSERT_NE(vehicles(), nullptr);
    frames(3);
    engine::Camera* side = bus()->sideCam.get();
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(side->gameObject().activeInHierarchy());
    const engine::Transform& body = bus()->gameObject().transform();
    EXPECT_TRUE(inView(*side, body.position())) << "the bus shows while the camera comes down";
    // Long enough for the camera to come down, yet still inside the three seconds of getting
    // ready.
    seconds(1.3f);
    ASSERT_EQ(bus()->playState, Bus::kPrepare);
    const float d = bus()->distance;
    Vector3 along = vehicles()->roadPosition(d + 5) - vehicles()->roadPosition(d);
    along = along * (1.0f / along.length());
    // The checks below measure against the road, so they say something about the bus only if it
    // really faces that way.
    ASSERT_GT(Vector3::dot(body.forward(), along), 0.95f) << "the bus faces along the road";
    const engine::Transform& eye = side->gameObject().transform();
    EXPECT_LT(Vector3::dot(eye.position() - body.position(), along), -10.0f) << "behind the bus";
    EXPECT_GT(Vector3::dot(eye.forward(), along), 0.9f) << "looking along the road";
    EXPECT_TRUE(inView(*side, body.position()));

    seconds(2.0f);
    ASSERT_EQ(bus()->playState, Bus::kPlay);
    // Starts the race directly, with no rival to be reached first.
    vehicles()->onToggleChallangeCam();
    seconds(1.3f);
    ASSERT_EQ(bus()->playState, Bus::kChallange);
    ASSERT_TRUE(side->gameObject().activeInHierarchy());
    // Under 0.2 means within about 12 degrees of a right angle; the absolute value accepts either
    // side of the bus.
    EXPECT_LT(std::fabs(Vector3::dot(eye.forward(), body.forward())), 0.2f) << "looking across the bus";
    EXPECT_TRUE(inView(*side, body.position()));
}

TEST_F(RoadScreenTest, ARaceWithoutTapsIsLostAndCostsVotes) {
    open();
    controls()->setVotes(50);
    vehicles()->onToggleChallangeCam();
    ASSERT_EQ(bus()->playState, Bus::kChallange);
    seconds(10.5f);
    EXPECT_FALSE(controls()->racePassed());
    // Losing takes exactly what winning would have added.
    EXPECT_FLOAT_EQ(controls()->votes(), 50 - vehicles()->levelJson.passRivalAddVotes);
    EXPECT_EQ(text("Canvas/Screen/TouchController/taptapPanel/taptapCounterText").substr(0, 2), "-%");
}

// A race near the end of the loop carries the bus over its start; driving resumes where the
// race began, on the same lap, so the trip neither ends at once nor credits the fresh traffic.
TEST_F(RoadScreenTest, ARaceOverTheLoopsStartResumesWhereItBegan) {
    open();
    // Only 20 short of the loop's end, so the race is sure to cross the start, while the city
    // limit 400 further on lies on the next lap.
    const float begin = vehicles()->roadDistance - 20;
    vehicles()->cityDistance = begin + 400;
    bus()->resetDistance(begin, -2);
    frames(2);
    vehicles()->onToggleChallangeCam();
    ASSERT_EQ(bus()->playState, Bus::kChallange);
    ASSERT_TRUE(waitFor([] { return bus()->playState == Bus::kPlay; }, 15));
    // Read as soon as driving resumes, so that passes credited by mistake in the next ten frames
    // show up as a difference.
    const int overtakes = vehicles()->overtakes();
    frames(10);
    EXPECT_NEAR(bus()->busDistance, begin, 20.0f);
    EXPECT_EQ(bus()->playState, Bus::kPlay) << "still on the way";
    EXPECT_EQ(vehicles()->overtakes(), overtakes) << "the traffic ahead is not passed by a jump";
}

TEST_F(RoadScreenTest, APoliceEscortClearsTheLanesAndItsCountFalls) {
    // Written before the scene loads, because the button exists only while an escort is left.
    CurrentGame::HQ()["garage"]["police"]["count"] = 2;
    open();
    const std::string button = std::string(kControls) + "policeButton";
    ASSERT_TRUE(exists(button));
    EXPECT_EQ(text(button + "/policeBadge/policeBadgeText"), "2");
    const float at = bus()->distance;
    tap(button);
    EXPECT_EQ(bus()->playState, Bus::kPolice);
    EXPECT_TRUE(vehicles()->traffic().empty());
    // The count falls when the escort is called, not when it has passed.
    EXPECT_EQ(GarageEffects::policeCount(), 1);
    EXPECT_EQ(text(button + "/policeBadge/policeBadgeText"), "1");
    // The wait ends just after the escort: even at the floor speed of 15 the bus covers 3 units in
    // 0.2 s, which is all the check on its place allows.
    seconds(5.05f);
    EXPECT_EQ(bus()->playState, Bus::kPlay);
    EXPECT_EQ(vehicles()->traffic().size(), static_cast<size_t>(4 * vehicles()->levelJson.traffic));
    EXPECT_NEAR(bus()->busDistance, at, 3.0f) << "driving resumes where the escort was called";
    tap(button);
    EXPECT_EQ(GarageEffects::policeCount(), 0);
    seconds(5.5f);
    EXPECT_FALSE(exists(button)) << "no escort left";
}

TEST_F(RoadScreenTest, EachSteeringSchemeTurnsTheBusRight) {
    open();
    clearRoad();
    const std::string pad = std::string(kControls) + "steeringPad";
    struct Case {
        ControllerType type;
        engine::Vector2 from;  // pixels from the pad's centre
        engine::Vector2 to;
    };
    // The drags suit each scheme: SLIDE moves sideways from the centre, DIRECTION sweeps 45
    // degrees around it, ARROW holds still on one side. GYRO uses no points, only the tilt.
    for (const Case& c : {Case{ControllerType::SLIDE, {0, 0}, {70, 0}}, Case{ControllerType::DIRECTION, {0, 80}, {80, 80}},
                          Case{ControllerType::ARROW, {100, 0}, {100, 0}}, Case{ControllerType::GYRO, {}, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ControllerSetting::set(c.type);
        controls()->setType(c.type);
        // Back to the centre line before each scheme, so that the movement of the previous one is
        // not counted.
        bus()->resetDistance(bus()->distance, 0);
        frames(2);
        const float start = lateral();
        const engine::Vector2 centre = engine::PathInput::screenPoint(engine::PathInput::find(pad));
        long long f = engine::Time::frameCount() + 1;
        if (c.type == ControllerType::GYRO) {
            script().tilt(f, {0.15f, -1, 0});
        } else {
            script().press(f, centre + c.from);
            // The finger travels in six equal steps, one a frame, instead of jumping: the 70
            // pixels of SLIDE become about 12 at a time.
            for (int i = 1; i <= 6; ++i) script().move(f + i, centre + c.from + (c.to - c.from) * (i / 6.0f));
        }
        seconds(0.6f);
        if (c.type != ControllerType::GYRO) EXPECT_FALSE(controls()->coverRotation) << "a finger steers";
        EXPECT_GT(controls()->GetAxis("Horizontal"), 0.3f);
        EXPECT_GT(lateral(), start + 0.5f) << "the bus moves right";
        f = engine::Time::frameCount() + 1;
        if (c.type == ControllerType::GYRO) script().tilt(f, {0, -1, 0});
        else script().release(f, centre + c.to);
        seconds(0.8f);
        EXPECT_NEAR(controls()->GetAxis("Horizontal"), 0.0f, 0.05f) << "let go, the steering returns";
    }
}

TEST_F(RoadScreenTest, ThinTrafficAndARivalWithoutABusSkinAreHandledWithAWarning) {
    // This node refers to the shared content, which is why writing to it changes what the screen
    // loads.
    JsonNode level = ContentsData::visit()["levels"][Map::selectedCityLevel()];
    // A deep copy keeps the old value apart from the node that is overwritten next; it is written
    // back at the end, so later tests find the content as it was.
    const JsonNode traffic = level["traffic"].deepCopy();
    level["traffic"] = 1;
    const std::string rival = Map::getRivalChamp("ADANA", true)["name"].str();
    CurrentGame::partyData()[rival]["skins"] = JsonNode::array();
    open();
    // The content asks for 1, but the level is raised to the minimum, which gives three vehicles
    // to each lane.
    EXPECT_EQ(vehicles()->levelJson.traffic, Vehicles::kMinTraffic);
    for (const auto& lane : vehicles()->allVehicles) EXPECT_EQ(lane.size(), 3u);
    EXPECT_NE(bus()->rivalBus->findChild("RivalBusModel"), nullptr) << "the rival's bus in its party colour";
    press(engine::Key::Up);
    seconds(3.0f);
    EXPECT_EQ(bus()->playState, Bus::kPlay);
    level["traffic"] = traffic;
}

// A hint says how to drive from the start; it goes once the bus is sped up, or after a few
// seconds of driving without.
TEST_F(RoadScreenTest, AHintSaysHowToDriveUntilTheBusIsSpedUp) {
    constexpr const char* kHint = "Canvas/Screen/TouchController/roadHint";
    load("Road2");
    frames(3);
    ASSERT_TRUE(exists(kHint)) << "getting ready";
    EXPECT_EQ(text(kHint), Lang::text("ROAD_HINT"));
    seconds(3.2f);
    ASSERT_EQ(bus()->playState, Bus::kPlay);
    EXPECT_TRUE(exists(kHint)) << "still up as driving starts";
    press(engine::Key::Up);
    frames(3);
    release(engine::Key::Up);
    EXPECT_FALSE(exists(kHint)) << "gone with the first throttle";

    load("Road2");
    seconds(3.2f);
    ASSERT_EQ(bus()->playState, Bus::kPlay);
    seconds(4.0f);
    // About 4.2 s of driving have passed here and about 7.2 s at the next check, so the hint has
    // to go by itself somewhere between.
    EXPECT_TRUE(exists(kHint));
    seconds(3.0f);
    EXPECT_FALSE(exists(kHint)) << "gone after a while without";
}

TEST_F(RoadScreenTest, EveryTextOfTheControlsFitsItsBoxInBothLanguages) {
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        // Set before the scene loads, so that the labels are built in this language.
        Lang::setSuffix(language);
        open();
        controls()->setType(ControllerType::DIRECTION);
        // Shown only around a race, the counter is switched on here so that it is laid out and
        // measured with the rest.
        controls()->taptapCounterText->gameObject().setActive(true);
        engine::UiSystem::layoutNow();
        int measured = 0;
        for (engine::Text* label : engine::GameObject::find("Canvas/Screen/TouchController")->getComponentsInChildren<engine::Text>()) {
            if (label->text().empty()) continue;
            const engine::Vector2 box = engine::UiFactory::rect(label->gameObject()).rect().size();
            // A wrapping label may be wider than its box when written on one line, so for it only
            // the height at the box's width matters.
            if (!label->wrap) EXPECT_LE(label->preferredWidth(), box.x) << label->text();
            EXPECT_LE(label->preferredHeight(box.x), box.y) << label->text();
            ++measured;
        }
        // Without this the test would pass even if the loop had found no labels.
        EXPECT_GT(measured, 12);
        EXPECT_EQ(text("Canvas/Screen/TouchController/roadHint"), Lang::json()["ROAD_HINT"][language].str());
        EXPECT_EQ(text(std::string(kControls) + "throttleButton"), Lang::json()["ROAD_THROTTLE"][language].str());
    }
}

TEST_F(RoadScreenTest, TheBusOnTheRoadWearsThePaintAndPartsBoughtInTheGarage) {
    std::string party = CurrentGame::partyShortName();
    // tolower needs a value that fits unsigned char, so the characters are taken as such before
    // the call.
    std::transform(party.begin(), party.end(), party.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    JsonNode slots = CurrentGame::HQ()["garage"].SetGetField("bus").SetGetField("slots");
    slots["skin"] = "bus.skin." + party + "_night";
    slots["roof"] = "bus.roof.stage";
    slots["music"] = "bus.music3";
    auto paint = ResourcePictures::sprite("Vehicles/Bus/Skins/" + party + "_night");
    // Asserted first because a missing picture on both sides would otherwise compare as equal
    // further down.
    ASSERT_TRUE(paint && paint->texture) << "the content's night paint of " << party;
    open();
    engine::GameObject* model = bus()->myBus.get();
    ASSERT_NE(model, nullptr);
    engine::GameObject* body = model->findChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getComponent<engine::MeshRenderer>()->material.texture, paint->texture);
    EXPECT_NE(model->findChild("Parts/Roof/bus.roof.stage"), nullptr);
    EXPECT_NE(model->findChild("Parts/Music/bus.music3"), nullptr);
    EXPECT_EQ(bus()->wheels.size(), 4u) << "the dressed bus still rolls on its wheels";
}

// Skilled drives weave through to the city limit, meet the level's rival bus on the way and
// win the race, filling the votes bar past half: a good visit wins votes. Careless ones run
// into the traffic and end lower.
TEST_F(RoadScreenTest, ASkilledDriveMeetsTheRivalRaceAndWinsTheTripAndACarelessOneEndsLower) {
    // The outcome of one drive. Votes stay at 0 unless the bus arrived, so an unfinished trip
    // ranks lowest whatever its bar showed.
    struct Drive {
        bool arrived = false;
        bool raced = false;
        bool racePassed = false;
        int touches = 0;
        float votes = 0;
    };
    // Loads the scene afresh, lets a RoadBot of the given skill drive it, and stops on arrival or
    // when the controls stop. The limit is one second past the level's own clock, so running out
    // of time also ends the wait.
    auto drive = [this](float skill) {
        open();
        engine::GameObject* host = engine::GameObject::create("RoadBot");
        host->addComponent<RoadBot>(script(), skill);
        Drive d;
        const int rivals = vehicles()->totalRivals;
        EXPECT_TRUE(waitFor([&] {
            // The race is over long before the drive ends, so having seen it once is remembered.
            d.raced = d.raced || bus()->playState == Bus::kChallange;
            return bus()->playState == Bus::kArrived || controls()->stopped();
        }, vehicles()->levelJson.time + 1));
        d.arrived = bus()->playState == Bus::kArrived;
        d.racePassed = d.raced && controls()->racePassed();
        d.touches = vehicles()->touches();
        d.votes = d.arrived ? controls()->votes() : 0.0f;
        if (d.raced) EXPECT_EQ(vehicles()->totalRivals, rivals - 1);
        // The bot goes before the next drive opens the scene, and two frames let the removal take
        // effect.
        host->destroy();
        frames(2);
        return d;
    };
    // One drive is one draw of the traffic: each driver is judged by the middle of three.
    struct Middle {
        int touches = 0;
        float votes = 0;
        int racesWon = 0;
    };
    // Sorts the three results and takes the one at index 1: touches of 1, 6 and 2 give 2, so one
    // unlucky drive does not decide. Touches and votes are sorted apart and may come from
    // different drives, while racesWon counts all three.
    auto middleOf = [&drive](float skill) {
        std::vector<int> touches;
        std::vector<float> votes;
        Middle m;
        for (int i = 0; i < 3; ++i) {
            const Drive d = drive(skill);
            if (skill == 1.0f) EXPECT_TRUE(d.arrived);
            if (d.racePassed) ++m.racesWon;
            touches.push_back(d.touches);
            votes.push_back(d.votes);
        }
        std::sort(touches.begin(), touches.end());
        std::sort(votes.begin(), votes.end());
        m.touches = touches[1];
        m.votes = votes[1];
        return m;
    };
    const Middle skilled = middleOf(1.0f);
    EXPECT_GE(skilled.racesWon, 2) << "a rival bus came into the traffic, was reached and beaten";
    EXPECT_LE(skilled.touches, 4);
    EXPECT_GT(skilled.votes, 50.0f);
    const Middle careless = middleOf(0.1f);
    // The margins keep the two drivers clearly apart, so chance in the traffic alone should not
    // reverse the order.
    EXPECT_GT(careless.touches, skilled.touches + 3);
    EXPECT_LT(careless.votes, skilled.votes - 20);
}

// Each road sets its own trip, and the clock of every level driven on it leaves room for that
// drive at full throttle, with a quarter to spare for the traffic, and for each of its races.
TEST_F(RoadScreenTest, EveryLevelsClockLeavesRoomForTheDriveAndItsRaces) {
    // The scene is needed for the bus's speed law, which the driving times below are worked out
    // with.
    open();
    const auto layout = services::RoadLayout::load("Road2");
    ASSERT_TRUE(layout && layout->cityDistance);
    EXPECT_EQ(vehicles()->cityDistance, *layout->cityDistance) << "the screen drives its layout's trip";
    ASSERT_GT(ContentsData::visit()["levels"].count(), 0);
    int checked = 0;
    for (const auto& city : ContentsData::cities().keys()) {
        const JsonNode node = ContentsData::cities()[city];
        const std::string road = SceneNames::road(node["road"].i());
        const auto trip = services::RoadLayout::load(road);
        ASSERT_TRUE(trip && trip->cityDistance) << road << " gives its trip's length";
        const float drive = RoadRules::driveSeconds(*trip->cityDistance, bus()->law);
        // Cities count levels from 1 and fromContent counts from 0.
        const VisitLevel level = VisitLevel::fromContent(node["level"].i() - 1);
        // A drive of 80 s with two rivals needs a clock of at least 100 s plus two race lengths.
        EXPECT_GE(level.time, 1.25f * drive + static_cast<float>(level.rivalCount) * RoadRules::kRaceSeconds)
            << city << " on " << road << " at level " << node["level"].i();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace vorn::test
