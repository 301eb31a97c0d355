#pragma once
// One party's line in the featured city's list: its logo, name, share bar and share text.
#include <string>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vorn {

class ElectionProcessPartyItem : public engine::Component {
public:
    static constexpr float kWidth = 600;
    static constexpr float kHeight = 64;
    // Logo, name and share take this much of the line; the bar's track has the rest and is
    // full at 100 %.
    static constexpr float kLabelsWidth = 360;

    engine::Handle<engine::Image> partyIcon;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> ratioText;
    engine::Handle<engine::RectTransform> bar;
    float barWidth = kWidth - kLabelsWidth;
    float mRatio = 0.0f;
    JsonNode json;

    static ElectionProcessPartyItem* create(engine::GameObject& parent, const std::string& party, const JsonNode& data,
                                            float share, float width = kWidth);
    float ratio() const { return mRatio; }
    // The bar and "%" with two decimals.
    void setRatio(float value);
};

}  // namespace vorn
