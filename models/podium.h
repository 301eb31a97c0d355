#pragma once
// A speaker's lectern, 1.18 m high, facing +z (the audience); the speaker stands on its -z
// side. Parts below the returned "Podium": "Body", "Front" (the panel toward the audience,
// for the party's colour or logo: a picture seen from +z, top row up), "Microphone" and
// "Stand", where the speaker stands facing +z.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace models {

struct PodiumLook {
    engine::Color body{0.3f, 0.18f, 0.11f};
    engine::Color front{0.85f, 0.12f, 0.15f};
    // Multiplied by `front`.
    std::shared_ptr<engine::Texture> frontTexture;
};

engine::GameObject* buildPodium(engine::GameObject* parent, const PodiumLook& look = {});

}  // namespace models
