#pragma once
// The party's campaign bus, 11 m long, 2.5 m wide, facing +z, standing on the ground at its
// origin. Its parts, by path below the returned "Bus":
//   "Body"                      the painted shell (colour and livery picture of the look)
//   "Windows", "Trim", "Headlights", "TailLights"
//   "FrontSign"                 the board above the windscreen; "FrontSign/Text" when the look has a text
//   "RoofPlatform"              the deck on the roof, 2.88 m up; "RoofPlatform/Railing";
//                               "RoofPlatform/Stand" is where a speaker stands, facing +z
//   "Wheels/tireFrontLeft" ...  wheel pivots ("tireFrontRight", "tireRearLeft", "tireRearRight"),
//                               rolled by turning them about their x axis
//   "Parts"                     the fitted parts: "Parts/Engine", "Parts/Music", "Parts/Roof" are
//                               the mounts, each holding the part the look chose
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace models {

enum class BusEngine { Standard, Strong, Racing };
enum class BusMusic { Horns, DoubleHorns, SpeakerStack };
enum class BusRoof { Bare, Flags, Stage };

struct BusLook {
    engine::Color body = engine::Color::white();
    // A livery drawn as the bus seen from the side (its top row along the roof line); it is
    // multiplied by `body`.
    std::shared_ptr<engine::Texture> skin;
    // Flags, banners and the sign board.
    engine::Color accent{0.85f, 0.12f, 0.15f};
    std::string signText;
    BusEngine engine = BusEngine::Standard;
    BusMusic music = BusMusic::Horns;
    BusRoof roof = BusRoof::Bare;
};

namespace bus {
inline constexpr float kLength = 11.0f;
inline constexpr float kWidth = 2.5f;
inline constexpr float kRoofHeight = 2.8f;
inline constexpr float kDeckHeight = 2.88f;
}  // namespace bus

engine::GameObject* buildBus(engine::GameObject* parent, const BusLook& look = {});

// Puts the chosen parts on a bus built by buildBus, replacing those it had.
void fitBusParts(engine::GameObject& bus, const BusLook& look);

}  // namespace models
