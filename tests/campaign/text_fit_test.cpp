#include "campaign/text_fit.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_factory.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

class TextFitTest : public CampaignTest {
protected:
    engine::Text& label(engine::Vector2 box) {
        engine::GameObject* object = engine::UiFactory::text(*find("Canvas"), "label", "", 40, engine::Color::black());
        engine::UiFactory::rect(*object).place({0.5f, 0.5f}, box);
        return *object->getComponent<engine::Text>();
    }
};

TEST_F(TextFitTest, ALongTurkishTextShrinksUntilItFitsAndAShortOneKeepsItsSize) {
    engine::Text& wide = label({300, 60});
    setFittedText(wide, "Kahramanmaraş", 40);
    EXPECT_TRUE(textFits(wide));
    EXPECT_LT(wide.fontSize, 40.0f);

    engine::Text& roomy = label({600, 120});
    setFittedText(roomy, "Van", 40);
    EXPECT_FLOAT_EQ(roomy.fontSize, 40.0f);

    engine::Text& cramped = label({120, 40});
    cramped.setText("Afyonkarahisar Kahramanmaraş");
    EXPECT_FALSE(textFits(cramped));
    fitTexts(*find("Canvas"));
    EXPECT_LT(cramped.fontSize, 40.0f);
}

}  // namespace
}  // namespace vorn::test
