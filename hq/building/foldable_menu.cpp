/*
 * Slides a panel between two anchored positions and turns its arrow to match. start sets both for
 * the first foldState without a tween; afterwards onFoldButtonClick and forceFold change foldState
 * and doState does the moving.
 */
#include "hq/building/foldable_menu.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

namespace vorn {

void FoldableMenu::start() {
    // Takes its place at once when made.
    if (selfRect) {
        if (auto* rect = selfRect->getComponent<engine::RectTransform>()) rect->setAnchoredPosition(foldState ? fold : unfold);
    }
    if (arrow) arrow->transform().setLocalEulerAngles({0, 0, foldState ? -90.0f : 90.0f});
}

void FoldableMenu::onFoldButtonClick() {
    foldState = !foldState;
    doState();
}

// Unlike the button this does not toggle, so repeated calls keep it folded.
void FoldableMenu::forceFold() {
    foldState = true;
    doState();
}

void FoldableMenu::doState() {
    if (selfRect) engine::Tweens::anchoredMove(*selfRect, foldState ? fold : unfold, tweenDuration);
    if (arrow) engine::Tweens::localRotate(*arrow, {0, 0, foldState ? -90.0f : 90.0f}, tweenDuration);
}

}  // namespace vorn
