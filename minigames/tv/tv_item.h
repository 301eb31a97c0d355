#pragma once
// A question bubble: raised by a journalist, it grows, rises to the top height and fades; an
// answer is worth less the higher it has risen, and once its fade has begun it has expired.
// It lives in the studio and draws its picture on the screen's bubble layer where the camera
// sees it. One thrown at the leader drops onto him instead.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace vorn {

class TVitem : public engine::Component {
public:
    engine::Handle<engine::Image> bgrSprite;
    engine::Handle<engine::Image> insideSprite;
    int selectedItemId = -1;
    int jurnalId = -1;
    engine::Vector3 startPosition;
    engine::TweenHandle riseTween, iconFadeTween, bgrFadeTween;
    float bornAt = 0;  // seconds since the screen was loaded

    // A journalist's question with icon `icon` (0..5) at `localPosition` of its place.
    void init(int jurnal, engine::Vector3 localPosition, int icon);
    // Thrown at the leader: drops from `localPosition` of the leader's place and vanishes.
    void init_2(engine::Vector3 localPosition, int icon);
    // Answered: back down to its start and gone.
    void fall();
    float getVote() const;
    bool expired() const { return expired_; }
    bool live() const { return !expired_ && !falling_; }

protected:
    void lateUpdate() override;
    void onDestroy() override;

private:
    void makePicture(int icon, float size);

    bool expired_ = false;
    bool falling_ = false;
    float pictureSize_ = 150;
    engine::Handle<engine::GameObject> picture_;
};

}  // namespace vorn
