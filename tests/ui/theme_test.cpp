// The palette's texts read on the surfaces the screens draw them on: 4.5 to 1 for body text,
// 3 to 1 for the large bold labels of buttons and tabs. Glass is judged over black, the darkest
// scene it can stand over.
#include <gtest/gtest.h>

#include "tests/support/contrast.h"
#include "ui/theme.h"

namespace vorn::test {
namespace {

TEST(ThemeTest, TextColoursReadOnTheirSurfaces) {
    const engine::Color glassOverDark = over(Theme::glass, engine::Color::black());
    struct Pair {
        const char* what;
        engine::Color text, surface;
        float least;
    };
    const Pair pairs[] = {
        {"text on a panel", Theme::text, Theme::panel, 4.5f},
        {"muted text on a panel", Theme::mutedText, Theme::panel, 4.5f},
        {"text on glass", Theme::text, glassOverDark, 4.5f},
        {"muted text on glass", Theme::mutedText, glassOverDark, 4.5f},
        {"light text on the primary fill", Theme::lightText, Theme::primary, 4.5f},
        {"an idle tab's label", Theme::tabIdleLabel, Theme::tabIdle, 4.5f},
        {"a chosen tab's label", Theme::tabSelectedLabel, Theme::tabSelected, 4.5f},
        {"an OK button's label", Theme::lightText, Theme::ok, 3.0f},
        {"a cancel button's label", Theme::lightText, Theme::danger, 3.0f},
    };
    for (const Pair& pair : pairs) EXPECT_GE(contrast(pair.text, pair.surface), pair.least) << pair.what;
}

}  // namespace
}  // namespace vorn::test
