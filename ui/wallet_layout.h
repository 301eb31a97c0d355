#pragma once
// Building blocks of the wallet, event and score dialogs, and the on-screen money counter.
#include <functional>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/vector.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/theme.h"

namespace vorn {

class MoneyCounter;

class WalletLayout {
public:
    // The dimmed full-screen root with its centred panel "insideBgr" of that size.
    static engine::GameObject* panel(engine::GameObject& root, engine::Vector2 size);
    // A text placed by its centre relative to the parent's centre.
    static engine::Text* text(engine::GameObject& parent, const char* name, std::string_view content, float size,
                              engine::Vector2 position, engine::Vector2 box,
                              engine::Color color = Theme::text);
    static engine::GameObject* button(engine::GameObject& parent, const char* name, std::string_view labelKey,
                                      engine::Vector2 position, engine::Vector2 box, engine::Color color,
                                      std::function<void()> onClick);
    // A vertical list filling the given box.
    static engine::GameObject* list(engine::GameObject& parent, const char* name, engine::Vector2 position,
                                    engine::Vector2 box, float spacing);
    static engine::Image* icon(engine::GameObject& parent, const char* name, engine::Vector2 position,
                               engine::Vector2 box, engine::Color color);

    // The money counter of a screen: gold and budget halves, tapping opens the store.
    static MoneyCounter* counter(engine::GameObject& parent, bool goldVisible, bool budgetVisible);
};

}  // namespace vorn
