/*
 * Opens two small overlays through their static show calls and watches them appear and leave: a
 * busy indicator and an info popup built from a JSON document. The fixture supplies the canvas,
 * the simulated frames and seconds, and the scripted press.
 */
#include <gtest/gtest.h>

#include "base/json_node.h"
#include "ui/activity_indicator.h"
#include "ui/info_dialog.h"
#include "dialog_fixture.h"

using namespace engine;
using vorn::ActivityIndicator;
using vorn::InfoDialog;

namespace {

using SmallDialogsTest = ui_test::DialogTest;

TEST_F(SmallDialogsTest, IndicatorShownTwiceGoesWithOneHide) {
    ActivityIndicator::show(0);
    ActivityIndicator::show(0);
    frames(1);
    EXPECT_EQ(canvas->getComponentsInChildren<ActivityIndicator>(true).size(), 1u);
    ActivityIndicator::hide();
    frames(1);
    EXPECT_TRUE(canvas->getComponentsInChildren<ActivityIndicator>(true).empty());
    ActivityIndicator::hide();  // none on screen: nothing happens
}

TEST_F(SmallDialogsTest, IndicatorHidesItselfOnRealTimeWhilePaused) {
    Time::setTimeScale(0.0f);
    ActivityIndicator::show(2.5f);
    ActivityIndicator::show(10.0f);  // already shown: the timer is not re-armed
    // 2.4 s is just short of the first call's 2.5 s, and 0.2 s more reaches 2.6 s. That passes the
    // first limit but is far from the second call's 10 s, so only the first timer can hide it.
    seconds(2.4f);
    EXPECT_TRUE(ActivityIndicator::mInstance);
    seconds(0.2f);
    EXPECT_FALSE(ActivityIndicator::mInstance);
    frames(1);
    EXPECT_EQ(GameObject::find("Canvas/ActivityIndicator", true), nullptr);
}

TEST_F(SmallDialogsTest, InfoDialogShowsTheInfoKeyAndClosesOnTheNextPress) {
    auto parsed = vorn::JsonNode::parse(R"({"price": 5})");
    // Without an "info" key no dialog is built, and the caller gets nullptr.
    EXPECT_EQ(InfoDialog::show(*parsed.document), nullptr);
    EXPECT_EQ(GameObject::find("Canvas/InfoDialog", true), nullptr);

    parsed = vorn::JsonNode::parse(R"({"info": "INFO_ROOM"})");
    InfoDialog* info = InfoDialog::show(*parsed.document);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->messageText->text(), "INFO_ROOM");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The handle can still be asked about the object after it is destroyed, which a plain pointer
    // could not.
    Handle<GameObject> dialog(&info->gameObject());
    frames(30);
    EXPECT_NEAR(info->group->alpha(), 1.0f, 1e-4f);
    script->press(next(), {10, 10});
    seconds(0.5f);
    EXPECT_FALSE(dialog);
}

}  // namespace
