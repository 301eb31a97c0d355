#pragma once
// A picture or a plain colour filling its rectangle. Sliced images keep the sprite's borders
// at their size and stretch the middle; filled images show `fillAmount` of the picture from
// the left (horizontal) or the bottom (vertical).
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Component, public Graphic {
public:
    Image() = default;
    explicit Image(Color color) { setColor(color); }
    Image(const Image&) = default;
    Component& asComponent() override { return *this; }
    const Component& asComponent() const override { return *this; }
    using Component::gameObject;
    using Component::transform;
    using Component::enabled;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Canvas units per sprite border pixel.
    float borderScale = 1.0f;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

protected:
    void populate(const UiDrawContext& context, Color color) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
