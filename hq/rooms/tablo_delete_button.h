#pragma once
// The red button at a portrait's top right corner in the furniture mode: a release of the
// pointer on it takes the picture off the wall (the last founder's portrait stays). It lies on
// the scene's button layer, and the furniture catalogue hears the pointer for it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace vorn {

class InteriorObject;

class TabloDeleteButton : public engine::Component {
public:
    TabloDeleteButton() = default;
    TabloDeleteButton(const TabloDeleteButton&) = default;

    engine::Handle<InteriorObject> owner;

    // A button on `picture`, hidden until the headquarters shows the portrait buttons.
    static TabloDeleteButton* create(InteriorObject& picture);
    // Takes the portrait off its wall; false when it stays.
    bool press();
};

}  // namespace vorn
