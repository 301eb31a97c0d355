/*
 * Checks that a component reached through two base classes stays one component when it is looked
 * up, counted and copied. A label joins a drawn part and a text part, and the test reaches it
 * through either type.
 */
#include <gtest/gtest.h>

#include "engine/core/text_component.h"
#include "world_fixture.h"

using engine::GameObject;

namespace {

class TextComponents : public engine_test::WorldTest {};

// A component that is a drawn thing and a text at once, as the UI's text is.
struct Drawn : public virtual engine::Component {
    float alpha = 1.0f;
};

// Both bases must share one virtual engine::Component; with two, a call such as gameObject() on a
// Label would be ambiguous.
struct Label : public Drawn, public engine::TextComponent {
    const std::string& text() const override { return text_; }
    void setText(std::string_view text) override { text_ = text; }
    std::string text_;
};

TEST_F(TextComponents, ATextThatIsAlsoAnotherComponentIsOneComponent) {
    GameObject* title = GameObject::create("TITLE");
    auto* label = title->addComponent<Label>();
    label->setText("before");
    label->alpha = 0.5f;

    engine::TextComponent* asText = title->getComponent<engine::TextComponent>();
    ASSERT_EQ(asText, label);
    EXPECT_EQ(&asText->gameObject(), title);
    EXPECT_EQ(title->getComponent<Drawn>(), label);
    EXPECT_EQ(title->componentCount(), 1);

    // The copy has to carry state from both sides, text_ and alpha, and belong to its own object.
    GameObject* copy = GameObject::instantiate(*title);
    auto* copied = copy->getComponent<Label>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), "before");
    EXPECT_EQ(copied->alpha, 0.5f);
    EXPECT_EQ(&copied->gameObject(), copy);
    engine::FrameLoop::runFrames(1);
    EXPECT_TRUE(copied->isActiveAndEnabled());
}

}  // namespace
