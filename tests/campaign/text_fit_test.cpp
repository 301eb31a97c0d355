/*
 * Checks that a text shrinks until it fits its box, that a text with room keeps its size, and that
 * a fitted title does not wrap when drawn at a lower pixel scale. Labels are built under the
 * fixture's Canvas, which fitTexts later walks as a whole.
 */
#include "campaign/text_fit.h"

#include <gtest/gtest.h>

#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"
#include "engine/ui/ui_factory.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

class TextFitTest : public CampaignTest {
protected:
    // The new object belongs to the Canvas; the caller gets a reference to its text, empty and at
    // size 40.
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
    // Plain setText leaves the size alone, so the text overflows until fitTexts runs.
    cramped.setText("Afyonkarahisar Kahramanmaraş");
    EXPECT_FALSE(textFits(cramped));
    fitTexts(*find("Canvas"));
    EXPECT_LT(cramped.fontSize, 40.0f);
}

TEST_F(TextFitTest, AOneLineFitStaysOnOneLineWhenDrawnAtASmallWindowsPixelSize) {
    // Titles of one line that fill their box: at 1280x720 a unit is 2/3 of a pixel.
    for (const char* title : {"KONYA anketi (bugün)", "ANKARA anketi (bugün)", "KAHRAMANMARAŞ survey (today)"}) {
        SCOPED_TRACE(title);
        engine::Text& probe = label({2000, 60});
        probe.setText(title);
        const float width = probe.preferredWidth();
        // One spare unit over the measured width: enough to keep size 40, too little to hide a
        // line that grows when laid out at 2/3 scale.
        engine::Text& snug = label({width + 1.0f, 60});
        setFittedText(snug, title, 40);
        ASSERT_FLOAT_EQ(snug.fontSize, 40.0f) << "it fits at its own size";
        engine::TextLayoutSettings drawn;
        drawn.fontSize = snug.fontSize;
        drawn.pixelsPerUnit = 2.0f / 3.0f;
        drawn.box = {0, 0, width + 1.0f, 60};
        drawn.wrap = snug.wrap;
        // The height of a single "X" stands for one line; a wrapped title would exceed it by far
        // more than 0.5.
        const float oneLine = engine::layoutText(*snug.resolvedFont(), engine::decodeUtf8("X"), drawn).height;
        EXPECT_LE(engine::layoutText(*snug.resolvedFont(), engine::decodeUtf8(title), drawn).height, oneLine + 0.5f);
    }
}

}  // namespace
}  // namespace vorn::test
