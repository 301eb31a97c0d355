#pragma once
// A panel that slides between a folded and an unfolded place, with an optional arrow that
// points the way it will go.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"

namespace vorn {

class FoldableMenu : public engine::Component {
public:
    FoldableMenu() = default;
    FoldableMenu(const FoldableMenu&) = default;

    engine::Handle<engine::GameObject> selfRect;
    bool foldState = true;
    engine::Vector2 fold{};
    engine::Vector2 unfold{};
    float tweenDuration = 0.2f;
    engine::Handle<engine::GameObject> arrow;

    void onFoldButtonClick();
    void forceFold();
    void doState();

protected:
    void start() override;
};

}  // namespace vorn
