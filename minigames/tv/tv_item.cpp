/*
 * Runs a bubble as tweens on its studio object, while a separate picture on the screen layer
 * follows it. A question started by init either gets fall() or reaches its fade, which costs
 * support and then has its icon thrown at the leader; init_2 runs that short drop. The falling and
 * expired flags take a bubble out of play, and the end of the show removes whatever is still in
 * the air.
 */
#include "minigames/tv/tv_item.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "minigames/tv/tv.h"
#include "ui/theme.h"

namespace vorn {
namespace {

constexpr float kGrownScale = 0.5f;

}  // namespace

// Needs the controller and its bubble layer; without them picture_ stays empty and the bubble
// moves unseen.
void TVitem::makePicture(int icon, float size) {
    TV* tv = TV::instance.get();
    if (!tv || !tv->bubbleLayer) return;
    pictureSize_ = size;
    engine::GameObject* bubble = engine::UiFactory::image(*tv->bubbleLayer, "TVitem", Theme::panel, Theme::circle());
    engine::UiFactory::rect(*bubble).place({0, 0}, {size, size});
    bubble->getComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject* inside = engine::UiFactory::image(*bubble, "icon", engine::Color::white(), tv->answerSprite(icon));
    auto& insideRect = engine::UiFactory::rect(*inside);
    insideRect.setOffsetMin({size * 0.14f, size * 0.14f});
    insideRect.setOffsetMax({-size * 0.14f, -size * 0.14f});
    inside->getComponent<engine::Image>()->raycastTarget = false;
    picture_ = bubble;
    bgrSprite = bubble->getComponent<engine::Image>();
    insideSprite = inside->getComponent<engine::Image>();
    // Places the picture at once, so it isn't drawn for a frame at the layer's corner in full
    // size.
    lateUpdate();
}

void TVitem::init(int jurnal, engine::Vector3 localPosition, int icon) {
    jurnalId = jurnal;
    selectedItemId = icon;
    bornAt = engine::Time::timeSinceLevelLoad();
    startPosition = localPosition;
    transform().setLocalPosition(localPosition);
    transform().setLocalScale({0, 0, 0});
    makePicture(icon, 190);
    engine::GameObject& self = gameObject();
    engine::Tweens::scale(self, kGrownScale, 0.2f);
    // The rise ends at 3.5 s, just as the fades do (3 s delay plus 0.5 s), so the bubble is gone
    // when it reaches the top.
    riseTween = engine::Tweens::moveY(self, TvRules::kTopHeight, 3.5f).setEase(engine::Ease::Linear);
    if (!picture_) return;
    iconFadeTween = engine::Tweens::fade(insideSprite->gameObject(), 0, 0.5f).setDelay(3);
    engine::Handle<TVitem> me(this);
    // Support is lost when the fade starts, the throw follows when it ends. Both callbacks hold a
    // handle, since the bubble may be destroyed before they run.
    bgrFadeTween = engine::Tweens::fade(*picture_, 0, 0.5f)
                       .setDelay(3)
                       .onStart([me] {
                           if (!me || me->falling_) return;
                           me->expired_ = true;
                           if (TV::instance) TV::instance->setHealth(TV::instance->health() - TvRules::kExpiryCost);
                       })
                       .onComplete([me] {
                           if (!me || me->falling_) return;
                           if (TV::instance) TV::instance->fallItemToLeader(me->selectedItemId);
                           me->gameObject().destroy();
                       });
}

void TVitem::init_2(engine::Vector3 localPosition, int icon) {
    selectedItemId = icon;
    falling_ = true;
    startPosition = localPosition;
    transform().setLocalPosition(localPosition);
    transform().setLocalScale({0.35f, 0.35f, 0.35f});
    makePicture(icon, 170);
    engine::Handle<engine::GameObject> self(&gameObject());
    engine::Tweens::moveY(gameObject(), 1.3f, 0.3f).setEase(engine::Ease::OutQuad).onComplete([self] {
        if (!self) return;
        engine::Tweens::scale(*self, 0.0f, 0.1f).onComplete([self] {
            if (self) self->destroy();
        });
    });
}

void TVitem::fall() {
    falling_ = true;
    // Killing the fades stops the expiry callbacks from charging for a question that was already
    // answered.
    riseTween.kill();
    iconFadeTween.kill();
    bgrFadeTween.kill();
    engine::Handle<engine::GameObject> self(&gameObject());
    engine::Tweens::localMoveY(gameObject(), startPosition.y, 0.1f);
    engine::Tweens::scale(gameObject(), 0.0f, 0.05f).onComplete([self] {
        if (self) self->destroy();
    });
}

float TVitem::getVote() const {
    const float inc = TV::instance ? TV::instance->levelJson.itemVoteInc : 0.0f;
    return TvRules::vote(inc, transform().position().y);
}

void TVitem::lateUpdate() {
    TV* tv = TV::instance.get();
    if (tv && tv->hasEnded()) {
        riseTween.kill();
        iconFadeTween.kill();
        bgrFadeTween.kill();
        gameObject().destroy();
        return;
    }
    if (!picture_ || !tv || !tv->mainCamera) return;
    // Where the camera sees the bubble, at the size its growth gives it.
    const engine::Vector3 screen = tv->mainCamera->worldToScreenPoint(transform().position());
    engine::Canvas* canvas = engine::Canvas::of(*picture_);
    const float factor = canvas ? canvas->scaleFactor() : 1.0f;
    auto& rect = engine::UiFactory::rect(*picture_);
    // A point behind the camera still projects to screen coordinates, so only a positive depth is
    // shown.
    picture_->setActive(screen.z > 0);
    rect.setAnchoredPosition({screen.x / factor, screen.y / factor});
    // The picture has its full size at the grown scale: 190 at scale 0.25 gives 95, and a thrown
    // one of 170 at 0.35 gives 119.
    const float size = pictureSize_ * transform().localScale().x / kGrownScale;
    rect.setSizeDelta({size, size});
}

void TVitem::onDestroy() {
    // The picture hangs under the bubble layer, not under this object, so it has to be destroyed
    // separately.
    if (picture_) picture_->destroy();
}

}  // namespace vorn
