/*
 * Drives UI controls through scripted presses, moves, touches and keys, and checks which object
 * reacts and what its listeners hear. Events are queued for coming frames, counted from next(),
 * and take effect when frames() runs; tap() and drag() do both steps. Positions are screen pixels
 * with y upwards, equal to canvas units on the 1920x1080 screen. Listeners write to locals of the
 * test, so most checks compare a counter or a recorded list after the frames have run.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/drag_drop.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class PointerTest : public ui_test::UiTest {
protected:
    // A button of 200x100 centred at `at` (screen pixels), counting its clicks.
    Button* button(const char* name, Vector2 at, int* clicks, GameObject* parent = nullptr) {
        // The name doubles as the label text, and the listener holds the raw `clicks` pointer, so
        // the counter must outlive the taps.
        GameObject* b = UiFactory::button(parent ? *parent : *canvas, name, "label", name, Color::grey(), Color::white());
        UiFactory::rect(*b).place({0, 0}, {200, 100}, at, {0.5f, 0.5f});
        auto* control = b->getComponent<Button>();
        control->addListener([clicks] { ++*clicks; });
        return control;
    }
};

// Both buttons cover the same point, and the one created later lies on top. The counters run on
// across the three taps, so `under` reaches 2 while `over` stays at 1.
TEST_F(PointerTest, TopmostGraphicTakesTheTapAndHitsOffOrUnblockedGroupsLetItThrough) {
    int under = 0, over = 0;
    button("under", {500, 500}, &under);
    Button* top = button("over", {500, 500}, &over);
    tap({500, 500});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    top->gameObject().getComponent<Image>()->raycastTarget = false;
    tap({500, 500});
    EXPECT_EQ(under, 1);

    // Hit testing on the image is switched back on so that the group's flag alone explains the
    // next result.
    top->gameObject().getComponent<Image>()->raycastTarget = true;
    top->gameObject().addComponent<CanvasGroup>()->blocksRaycasts = false;
    tap({500, 500});
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);
}

TEST_F(PointerTest, FullScreenBlockerStopsTapsOnEverythingUnderIt) {
    int clicks = 0;
    button("behind", {300, 300}, &clicks);
    // A new image stretches over its parent by default, so this one covers the whole canvas, and
    // being half transparent does not let taps through.
    GameObject* blocker = UiFactory::image(*canvas, "blocker", Color{0, 0, 0, 0.5f});
    tap({300, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(EventSystem::isPointerOverGameObject());
    blocker->setActive(false);
    tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ClickNeedsTheReleaseOnThePressedObjectWithoutADrag) {
    int a = 0, b = 0;
    // "a" lies in a scroll view, so moving the pressed pointer drags instead of clicking.
    GameObject* list = UiFactory::node(*canvas, "list");
    list->addComponent<ScrollRect>();
    button("a", {300, 300}, &a, list);
    button("b", {800, 300}, &b);
    long long f = next();
    // The press lands on "a" and the release, one frame later, on "b". Neither may count it as a
    // click.
    script->press(f, {300, 300}).release(f + 1, {800, 300});
    frames(4);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    drag({250, 300}, {350, 310});  // starts and ends on "a", but dragged
    EXPECT_EQ(a, 0);
    // A plain tap on the same button still works, so the earlier drag has left no state behind
    // that blocks clicks.
    tap({305, 295});
    EXPECT_EQ(a, 1);
}

TEST_F(PointerTest, NotInteractableButtonsAndGroupsIgnoreTaps) {
    int clicks = 0;
    Button* b = button("b", {300, 300}, &clicks);
    b->interactable = false;
    tap({300, 300});
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    // The button itself is interactable again here, so the group alone has to stop the tap.
    b->gameObject().addComponent<CanvasGroup>()->interactable = false;
    tap({300, 300});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, CollapsedElementAndClippedChildrenAreNotHit) {
    int clicks = 0;
    Button* b = button("b", {300, 300}, &clicks);
    // Zero scale leaves the button active but without any area to hit.
    b->transform().setLocalScale({0, 0, 1});
    tap({300, 300});
    EXPECT_EQ(clicks, 0);
    b->transform().setLocalScale({1, 1, 1});

    GameObject* viewport = UiFactory::node(*canvas, "viewport");
    UiFactory::rect(*viewport).place({0, 0}, {100, 100}, {1000, 1000}, {0, 0});
    viewport->addComponent<RectMask>();
    int inside = 0;
    button("clipped", {1000, 1000}, &inside, viewport);
    // button() has placed it at (1000, 1000) relative to the viewport. This moves its centre to
    // the viewport's bottom-left corner, so it spans 900 to 1100 on both axes while the viewport
    // shows only 1000 to 1100.
    UiFactory::rect(*viewport->findChild("clipped")).place({0, 0}, {200, 200}, {0, 0}, {0.5f, 0.5f});
    tap({950, 950});  // on the button, outside the viewport
    EXPECT_EQ(inside, 0);
    tap({1050, 1050});
    EXPECT_EQ(inside, 1);
}

TEST_F(PointerTest, PointerOverUiIsAnsweredPerTouch) {
    UiFactory::image(*canvas, "left", Color::white());
    UiFactory::rect(*canvas->findChild("left")).place({0, 0}, {500, 1080}, {0, 0}, {0, 0});
    // Both touches stay down while they are queried. The image covers x from 0 to 500, so touch 1
    // is over it and touch 2 is not; id 7 belongs to no touch and must answer false.
    script->touchBegin(next(), 1, {100, 100}).touchBegin(next(), 2, {1500, 100});
    frames(1);
    EXPECT_TRUE(EventSystem::isPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::isPointerOverGameObject(2));
    EXPECT_FALSE(EventSystem::isPointerOverGameObject(7));
}

TEST_F(PointerTest, SliderFollowsPressAndDragInWholeNumbers) {
    GameObject* s = UiFactory::image(*canvas, "slider", Color::grey());
    UiFactory::rect(*s).place({0, 0}, {1000, 40}, {100, 500}, {0, 0.5f});
    auto* slider = s->addComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> heard;
    slider->onValueChanged([&](float v) { heard.push_back(v); });
    // The track starts at x = 100 and is 1000 wide: (430 - 100) / 1000 = 0.33, which is 3.3 on the
    // 0 to 10 range and becomes 3.
    tap({430, 500});  // 33% along
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // The pointer ends far beyond the track's right end at 1100, so the value stops at the
    // maximum.
    drag({430, 500}, {2000, 500});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(heard.front(), 3.0f);
    EXPECT_EQ(heard.back(), 10.0f);
}

TEST_F(PointerTest, ScrollViewDragsClampsAndScrollsToTopAndChildren) {
    GameObject* view = UiFactory::image(*canvas, "view", Color::grey());
    UiFactory::rect(*view).place({0, 0}, {400, 300}, {100, 100}, {0, 0});
    view->addComponent<RectMask>();
    GameObject* content = UiFactory::node(*view, "content");
    auto& contentRect = UiFactory::rect(*content);
    // Anchored to the top edge with the pivot on top, the content's anchored y is the distance
    // scrolled: 0 at the top and 1000 - 300 = 700 at the bottom.
    contentRect.setAnchors({0, 1}, {1, 1});
    contentRect.setPivot({0.5f, 1});
    contentRect.setSizeDelta({0, 1000});
    auto* scroll = view->addComponent<ScrollRect>();
    scroll->content = &contentRect;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 10; ++i) {
        GameObject* row = UiFactory::image(*content, "row", Color::white());
        // Row i hangs 100 * i below the top of the content, so that is also the scroll offset that
        // brings it to the top of the view.
        UiFactory::rect(*row).place({0.5f, 1}, {400, 100}, {0, -100.0f * i}, {0.5f, 1});
        rows.push_back(&UiFactory::rect(*row));
    }
    frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);

    drag({300, 200}, {300, 260});  // content up by about 60
    // Read a couple of frames after the release, because drag() runs steps + 4 frames. The later
    // check allows inertia to carry the content further up but not back.
    const float moved = contentRect.anchoredPosition().y;
    EXPECT_GT(moved, 40.0f);
    frames(120);  // inertia settles
    EXPECT_GE(contentRect.anchoredPosition().y, moved);

    drag({300, 300}, {300, 100}, 4);  // pulling down past the top is clamped
    frames(60);
    EXPECT_NEAR(contentRect.anchoredPosition().y, 0.0f, 0.5f);

    scroll->scrollToChild(*rows[9]);
    frames(1);
    // The last row cannot reach the top: the bottom of the content meets the viewport's.
    EXPECT_NEAR(contentRect.anchoredPosition().y, 700.0f, 0.5f);
    // Row 3 starts at 300, below the limit of 700, so it does reach the top.
    scroll->scrollToChild(*rows[3]);
    frames(1);
    EXPECT_NEAR(contentRect.anchoredPosition().y, 300.0f, 0.5f);
    scroll->scrollToTop();
    frames(1);
    EXPECT_NEAR(contentRect.anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(PointerTest, InputFieldCountsTheLimitInCodePointsAndEndsOnReturn) {
    GameObject* f = UiFactory::image(*canvas, "field", Color::white());
    UiFactory::rect(*f).place({0, 0}, {600, 80}, {600, 600});
    auto* field = f->addComponent<InputField>();
    // "Iğdır" is five code points but seven UTF-8 bytes, because ğ and ı take two each. A limit
    // counted in bytes would cut the word inside the ı.
    field->characterLimit = 5;
    field->textComponent = UiFactory::text(*f, "text", "", 30, Color::black())->getComponent<Text>();
    std::vector<std::string> ended;
    field->onEndEdit([&](const std::string& t) { ended.push_back(t); });
    // The field takes typed text only once it has focus, which the tap gives it.
    tap({600, 600});
    EXPECT_TRUE(field->isFocused());
    script->type(next(), "Iğdır ve Şırnak");
    frames(2);
    EXPECT_EQ(field->text(), "Iğdır");
    script->keyPress(next(), Key::Backspace);
    frames(3);
    EXPECT_EQ(field->text(), "Iğdı");
    script->keyPress(next(), Key::Return);
    frames(3);
    EXPECT_FALSE(field->isFocused());
    // Return must report the end of editing exactly once, with the text as it stands after the
    // Backspace.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Iğdı");
}

TEST_F(PointerTest, ToggleFlipsOnTapAndShowsItsCheckmark) {
    GameObject* t = UiFactory::image(*canvas, "toggle", Color::white());
    UiFactory::rect(*t).place({0, 0}, {80, 80}, {200, 200});
    auto* toggle = t->addComponent<Toggle>();
    GameObject* mark = UiFactory::image(*t, "mark", Color::green());
    toggle->checkmark = mark;
    // Set before the listener is added, so `heard` holds just the changes made by the two taps.
    toggle->setIsOn(false);
    std::vector<bool> heard;
    toggle->onValueChanged([&](bool on) { heard.push_back(on); });
    tap({200, 200});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->activeSelf());
    // The mark, a child of the toggle, is showing during this tap, and the tap must still reach
    // the toggle.
    tap({200, 200});
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mark->activeSelf());
}

TEST_F(PointerTest, DraggedElementDropsOnATargetOrReturns) {
    GameObject* target = UiFactory::image(*canvas, "target", Color::white());
    UiFactory::rect(*target).place({0, 0}, {300, 300}, {1500, 500});
    int accepted = 0;
    // Returning true accepts the drop. The name check makes the counter prove that the dragged
    // object itself is handed over.
    target->addComponent<DropTarget>()->onDropped = [&](GameObject& dropped) {
        accepted += dropped.name() == "card" ? 1 : 0;
        return true;
    };
    GameObject* card = UiFactory::image(*canvas, "card", Color::red());
    UiFactory::rect(*card).place({0, 0}, {100, 100}, {300, 500});
    auto* draggable = card->addComponent<Draggable>();
    std::vector<bool> ends;
    draggable->onEnd = [&](bool dropped) { ends.push_back(dropped); };

    // x = 700 is left of the target, which spans 1350 to 1650. The card goes back to 300, so the
    // second drag can pick it up at the same point.
    drag({300, 500}, {700, 500});
    EXPECT_EQ(accepted, 0);
    EXPECT_NEAR(UiFactory::rect(*card).anchoredPosition().x, 300, 0.01f);  // went back
    // The card is created after the target and travels under the pointer, yet the drop has to find
    // the target beneath it. The pointer moves 1200 to the right, which takes the card from 300 to
    // 1500.
    drag({300, 500}, {1500, 520});
    EXPECT_EQ(accepted, 1);
    EXPECT_NEAR(UiFactory::rect(*card).anchoredPosition().x, 1500, 0.01f);
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}

}  // namespace
