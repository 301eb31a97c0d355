#pragma once
// The tutorial: pages side by side on a strip, one screen wide each, stepped with the arrows.
// It cannot step before the first page or past the last; the arrow that would is hidden.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace vorn {

class HowToPlay : public engine::Component {
public:
    static HowToPlay* show();

    void onLeftClick();
    void onRightClick();
    void onCloseClick();

    engine::Handle<engine::GameObject> selfGroup;
    engine::Handle<engine::GameObject> infoRect;
    engine::Handle<engine::GameObject> leftButton;
    engine::Handle<engine::GameObject> rightButton;
    int currentPage = 0;
    int totalPage = 0;

    static constexpr float kPageWidth = 1920.0f;
    static constexpr float kSeconds = 0.5f;

private:
    void step();
    void showArrows();
    bool closing_ = false;
};

}  // namespace vorn
