#pragma once
// One icon scrolling up the teleprompter: it rises at the rally's speed until it reaches the top.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace vorn {

class PromterItem : public engine::Component {
public:
    static constexpr float kTop = 400;
    static constexpr float kBottom = -400;

    int itemId = -1;  // index into the rally's selected icons
    engine::Handle<engine::RectTransform> rect;
    engine::Handle<engine::Image> imageIcon;
    bool isChecked = false;

protected:
    void update() override;
};

}  // namespace vorn
