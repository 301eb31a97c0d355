#pragma once
// The on-screen money counter some screens carry: gold and budget halves whose texts follow
// every write; tapping it opens the store.
#include "engine/core/component.h"
#include "engine/core/text_component.h"

namespace engine {
class GameObject;
}

namespace vorn {

class MoneyCounter : public engine::Component {
public:
    // The counter of the current screen, or none.
    static MoneyCounter* instance;

    engine::TextComponent* goldText = nullptr;
    engine::TextComponent* budgetText = nullptr;
    engine::GameObject* goldArea = nullptr;
    engine::GameObject* budgetArea = nullptr;
    bool goldVisible = true;
    bool budgetVisible = true;

    void onClick();
    // Shows the visible halves with the current values.
    void refresh();

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vorn
