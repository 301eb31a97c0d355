#pragma once
// One member of the board's hall. Seated and available → standing (tap target on, talking
// after 1 s) → seated again (by the gavel, by himself as a supporter, or at the end) → back
// in the board's list after the level's "cooldown". A supporter cheers for 3 s (points for
// the party); an opponent protests with one, two, then three exclamation marks (points lost
// per mark and second). Every member's object is named "muhalif", the name taps look for.
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"

namespace vorn {

class Board;

class Muhalif : public engine::Component {
public:
    static constexpr const char* kName = "muhalif";
    static constexpr float kSupportSeconds = 3.0f;
    static constexpr float kTalkDelay = 1.0f;
    static constexpr float kUnlemDelay = 0.3f;

    engine::Handle<engine::Animator> anim;
    engine::Handle<Board> owner;
    bool isSupporter = false;
    float supporterTimer = 0.0f;
    float unlemTimer = 0.0f;
    std::vector<engine::Handle<engine::GameObject>> unlems;
    engine::Handle<engine::BoxCollider> boxCollider;
    bool isTalking = false;
    engine::RoutineHandle talkingRoutine;

    // Stands up as a supporter or an opponent (even odds).
    void stand();
    void addUnlem(float delay);
    void startTalking(float seconds);
    // The marks go, the tap target is off: the member can no longer be tapped.
    void preSit();
    // Sits down and scores it; a seated member sits only once.
    void sit();
    void cooldown(float seconds);

    // Standing and not yet hammered: a tap on him counts.
    bool canBeHammered() const { return standing_ && !sitting_; }
    bool isStanding() const { return standing_; }

protected:
    void update() override;

private:
    engine::Routine talkAfter(float seconds);
    engine::Routine backAfter(float seconds);
    void moveBody(float height);
    engine::Handle<engine::GameObject> cheerMark_;
    bool standing_ = false;
    bool sitting_ = false;
};

}  // namespace vorn
