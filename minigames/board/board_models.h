#pragma once
// What the board's hall is made of: the floor the taps are tested against, the rows of
// benches, the chair's dais with the party flags, the members, and the gavel, smash and
// exclamation-mark pieces created on a member while the meeting runs. Metres, y up; the
// members face -z, towards the chair.
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/vector.h"

namespace vorn {

struct BoardModels {
    // The layer named "mapBgr": taps are cast against it, and every member's tap target is on it.
    static constexpr int kGroundLayer = 8;
    // How far a seated member's body sits below a standing one.
    static constexpr float kSeatedDrop = -0.5f;
    // The middle of the hall across: the middle block and the chair.
    static constexpr float kCentreX = -1.2f;
    static constexpr int kRows = 4;
    static constexpr int kSeats = 12;
    // Seat `s` of row `r`: three blocks of four with gaps.
    static engine::Vector3 seatPosition(int row, int seat);
    static bool takesPart(int seat) { return seat >= 4 && seat < 8; }

    // Floor, benches, dais and flags under `root`; `hall` is where the members go.
    static void buildHall(engine::GameObject& root, engine::GameObject& hall);
    // A seated member (object "muhalif" with the tap target, disabled) in `hall`.
    static engine::GameObject* buildMember(engine::GameObject& hall, int row, int seat);
    // One exclamation mark over the member's head, at full size (shown at half).
    static engine::GameObject* buildUnlem(engine::GameObject& member);
    // The party's rosette over a cheering supporter's head, at full size.
    static engine::GameObject* buildCheer(engine::GameObject& member);
    // The gavel on the member, raised (turned -90° about z) and held 8 m to the side.
    static engine::GameObject* buildGavel(engine::GameObject& member);
    // The burst where the gavel lands.
    static engine::GameObject* buildSmash(engine::GameObject& member);
    static constexpr float kGavelSide = -8.0f;
    // Behind the open sides of the hall.
    static constexpr engine::Color kHallShade = engine::Color::fromBytes(58, 48, 44);
};

}  // namespace vorn
