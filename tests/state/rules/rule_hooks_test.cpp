/*
 * Checks the hooks through which the game rules reach saving, score sending, scene loading and
 * reports. One test runs with no handlers and looks at the fallbacks: the local save still runs, a
 * score gets an immediate empty reply and a scene request does nothing. The other installs
 * recording handlers and compares the calls, in order, with what the rules should ask for.
 */
#include "state/rule_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cloud_save.h"
#include "engine/core/frame_loop.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/permanent.h"
#include "state/stocks.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {
namespace {

class RuleHooksTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Handlers are set through a static call, not held by the fixture, so an empty set is
        // installed to start from the fallbacks whatever ran before.
        RuleHooks::install({});
        newGame("AUP");
    }
};

TEST_F(RuleHooksTest, WithNothingInstalledARuleStillSavesLocallyAndNothingElseHappens) {
    // Compared as a difference, because starting the new game may already have counted pushes.
    const int pushes = CloudSave::pushCount();
    Stocks::setGold(321);
    EXPECT_EQ(CloudSave::pushCount(), pushes + 1) << "the local save ran, cloud variables included";
    Permanent::clearAll();
    EXPECT_EQ(Stocks::gold(), 321) << "the profile came back from the store";

    int replies = 0;
    // Starts as true, so that the false expected later can only come from the reply.
    bool replyExists = true;
    RuleHooks::sendScore(12.0f, [&](JsonNode reply) {
        ++replies;
        replyExists = reply.exists();
    });
    EXPECT_EQ(replies, 1) << "a score with no backend is answered like a failed request";
    EXPECT_FALSE(replyExists);

    RuleHooks::loadScene("Board");
    // One frame is run so that a scene change put off to the next frame would show up in the check
    // below.
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(RuleHooks::currentScene(), "HQ");
    EXPECT_EQ(RuleHooks::reports(), nullptr);
    RuleHooks::sendScore(1.0f, nullptr);  // no reply wanted: nothing to call
}

struct CountingReports : RuleReports {
    std::vector<std::string> events;
    void logSimpleEvent(std::string_view e) override { events.emplace_back(e); }
    void logDay(std::string_view e) override { events.emplace_back(e); }
    void logBudgetUnder5(std::string_view e, int) override { events.emplace_back(e); }
    // The amount is joined to the name so one string checks both: a gain of 5 is recorded as
    // "gold_earn5".
    void logStockChanges(std::string_view e, int amount) override { events.push_back(std::string(e) + std::to_string(amount)); }
    void logConvertGoldToBudget(int) override { events.emplace_back("convert"); }
};

TEST_F(RuleHooksTest, InstalledHooksReceiveTheRulesCalls) {
    CountingReports reports;
    std::vector<std::string> calls;
    RuleHooks::Handlers handlers;
    handlers.save = [&] { calls.push_back("save"); };
    handlers.sendScore = [&](float score, const RuleHooks::Reply&) { calls.push_back("score " + std::to_string(int(score))); };
    handlers.loadScene = [&](const std::string& scene) { calls.push_back("load " + scene); };
    handlers.reports = [&]() -> RuleReports* { return &reports; };
    RuleHooks::install(handlers);

    Stocks::setGold(Stocks::gold() + 5);
    RuleHooks::sendScore(40.0f, nullptr);
    // One above the first board day, so that passDay() lands exactly on it and the Board scene is
    // requested.
    Calendar::setDaysLeft(commonParams()["boardDays"][0].i() + 1);
    Calendar::passDay();
    // The order matters: the gold change gives the first save, and the second comes before the
    // Board load, so the state is stored before the scene changes.
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "score 40", "save", "load Board"}));
    ASSERT_FALSE(reports.events.empty());
    EXPECT_EQ(reports.events.front(), "gold_earn5");
    EXPECT_EQ(reports.events.back(), "day_passed");
}

}  // namespace
}  // namespace vorn::test
