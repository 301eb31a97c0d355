/*
 * Passes the button's press, release and click on to the council as three separate calls; while no
 * council exists, the input is dropped.
 */
#include "minigames/law/duck_button.h"

#include "minigames/law/council.h"

namespace vorn {

void DuckButton::onPointerDown(engine::PointerEventData&) {
    if (Council* council = Council::instance.get()) council->onDuckPressedDown();
}

void DuckButton::onPointerUp(engine::PointerEventData&) {
    if (Council* council = Council::instance.get()) council->onDuckPressedUp();
}

void DuckButton::onPointerClick(engine::PointerEventData&) {
    if (Council* council = Council::instance.get()) council->onDuckClick();
}

}  // namespace vorn
