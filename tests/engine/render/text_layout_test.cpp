#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"

using namespace engine;

namespace {

TEST(Utf8Test, DecodesEveryTurkishLetterAndReplacesBrokenBytes) {
    const std::u32string letters = decodeUtf8("çÇğĞıIiİöÖşŞüÜ");
    EXPECT_EQ(letters.size(), 14u);
    EXPECT_EQ(letters[4], U'ı');
    EXPECT_EQ(letters[7], U'İ');
    EXPECT_EQ(encodeUtf8(letters), "çÇğĞıIiİöÖşŞüÜ");
    EXPECT_EQ(decodeUtf8("a\xC4"), (std::u32string{U'a', U'\uFFFD'}));
    EXPECT_EQ(decodeUtf8("\xE2\x28\xA1"), (std::u32string{U'\uFFFD', U'(', U'\uFFFD'}));
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::u32string{U'\uFFFD', U'\uFFFD'})) << "overlong form";
    EXPECT_EQ(codePointCount("Şırnak"), 6u);
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::defaultFont();
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, FontHoldsEveryTurkishLetter) {
    for (char32_t c : decodeUtf8("çÇğĞıIiİöÖşŞüÜâÂ")) EXPECT_TRUE(font->hasGlyph(c)) << static_cast<unsigned>(c);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAligns) {
    TextLayoutSettings s;
    s.fontSize = 20;
    const float oneWord = measureTextWidth(*font, U"Ağrı,", 20);
    s.box = {0, 0, oneWord * 1.5f, 200};
    s.alignment = TextAnchor::UpperLeft;
    const auto text = decodeUtf8("Ağrı, Iğdır, Şırnak");
    const TextLayout wrapped = layoutText(*font, text, s);
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, s.box.width + 0.01f);
    EXPECT_NEAR(wrapped.height, 3 * font->lineHeight(20), 0.01f);
    // Every glyph stays inside the box horizontally, below its top.
    for (const auto& q : wrapped.quads) {
        EXPECT_GE(q.min.x, -1.0f);
        EXPECT_LE(q.max.x, s.box.width + 1.0f);
        EXPECT_LE(q.max.y, 200.0f);
    }

    s.wrap = false;
    s.box = {0, 0, 1000, 100};
    s.alignment = TextAnchor::MiddleRight;
    const TextLayout right = layoutText(*font, decodeUtf8("İL SINIRI"), s);
    EXPECT_EQ(right.lineCount, 1);
    float rightmost = 0;
    for (const auto& q : right.quads) rightmost = std::max(rightmost, q.max.x);
    EXPECT_NEAR(rightmost, 1000.0f, 3.0f);

    s.box = {0, 0, 10, 100};
    EXPECT_EQ(layoutText(*font, decodeUtf8("a\nb\nc"), s).lineCount, 3) << "explicit breaks without wrapping";
}

// A text is measured at the canvas's reference size and drawn at the window's: at 1280x720 and
// smaller its glyphs come out of a smaller font size, and must span what was measured.
TEST_F(TextLayoutTest, ATextDrawnAtASmallerWindowSpansWhatItMeasures) {
    const auto text = decodeUtf8("Seçime kalan gün: Şanlıurfa, Kahramanmaraş ve Afyonkarahisar'da mitingler");
    for (const float size : {26.0f, 30.0f, 34.0f, 40.0f, 48.0f}) {
        const float measured = measureTextWidth(*font, text, size);
        TextLayoutSettings s;
        s.fontSize = size;
        s.wrap = false;
        s.box = {0, 0, measured, 100};
        for (const float scale : {1.0f, 2.0f / 3.0f, 0.5f, 0.4f}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " at scale " << scale);
            s.pixelsPerUnit = scale;
            const TextLayout drawn = layoutText(*font, text, s);
            EXPECT_NEAR(drawn.width, measured, 0.01f);
            // Ink stays within the measured line, give or take the pixel each glyph snaps to and
            // the edge of the last one's shading.
            float right = 0;
            for (const auto& q : drawn.quads) right = std::max(right, q.max.x);
            EXPECT_LE(right, measured + 2.0f / scale);
            EXPECT_GT(right, measured * 0.97f);
            EXPECT_NEAR(drawn.height, font->lineHeight(static_cast<int>(size)), 0.01f);
        }
    }
}

TEST_F(TextLayoutTest, GlyphsRasteriseOnceIntoTheAtlas) {
    const Glyph& first = font->glyph(U'Ş', 32);
    EXPECT_GT(first.width, 0);
    EXPECT_GT(first.advance, 0.0f);
    EXPECT_EQ(&font->glyph(U'Ş', 32), &first);
    const auto& px = font->atlas()->pixels();
    const int x = static_cast<int>(first.uvMin.x * font->atlas()->width());
    const int y = static_cast<int>(first.uvMin.y * font->atlas()->height());
    int covered = 0;
    for (int row = 0; row < first.height; ++row) {
        for (int col = 0; col < first.width; ++col) {
            covered += px[(static_cast<size_t>(y + row) * font->atlas()->width() + x + col) * 4 + 3] > 128;
        }
    }
    EXPECT_GT(covered, first.width * first.height / 8);
}

// A long session meets more letters at more sizes than one atlas holds: the atlas starts
// afresh, and no letter draws as a blank.
TEST_F(TextLayoutTest, AFullAtlasStartsAfreshAndTextsLaidOutAgainHaveEveryLetter) {
    std::shared_ptr<Font> own = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_NE(own, nullptr);
    const auto inked = [&](const GlyphQuad& q) {
        const auto& px = own->atlas()->pixels();
        const int w = own->atlas()->width(), h = own->atlas()->height();
        int covered = 0;
        for (int y = static_cast<int>(q.uvMin.y * h); y < static_cast<int>(q.uvMax.y * h); ++y) {
            for (int x = static_cast<int>(q.uvMin.x * w); x < static_cast<int>(q.uvMax.x * w); ++x) {
                covered += px[(static_cast<size_t>(y) * w + x) * 4 + 3] > 128;
            }
        }
        return covered > 0;
    };
    const std::u32string letters = decodeUtf8("ABCDEFGHIJKLMNOPRSTUVYZÇĞİÖŞÜabcdefghijklmnoprstuvyzçğıöşü0123456789");
    TextLayoutSettings s;
    s.wrap = false;
    s.box = {0, 0, 100000, 1000};
    const TextLayout first = layoutText(*own, decodeUtf8("Oy"), s);
    EXPECT_EQ(first.atlasGeneration, 0);
    int size = 20;
    TextLayout last;
    for (; size <= 256 && own->atlasGeneration() == 0; ++size) {
        s.fontSize = static_cast<float>(size);
        last = layoutText(*own, letters, s);
    }
    ASSERT_EQ(own->atlasGeneration(), 1) << "the sizes up to " << size << " fit one atlas";
    // The text that filled the atlas was laid out again on the fresh one, whole.
    EXPECT_EQ(last.atlasGeneration, 1);
    ASSERT_EQ(last.quads.size(), letters.size());
    for (const GlyphQuad& q : last.quads) EXPECT_TRUE(inked(q));
    // A layout from before is known to be stale; laid out again it samples ink.
    EXPECT_NE(first.atlasGeneration, own->atlasGeneration());
    s.fontSize = 14;
    const TextLayout again = layoutText(*own, decodeUtf8("Oy"), s);
    ASSERT_EQ(again.quads.size(), 2u);
    for (const GlyphQuad& q : again.quads) EXPECT_TRUE(inked(q));
}

}  // namespace
