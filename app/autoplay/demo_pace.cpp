/*
 * Chooses how many game frames to step per shown frame from the scene, the open dialog and the
 * requested speed.
 */
#include "app/autoplay/demo_pace.h"

#include <algorithm>

#include "state/scene_names.h"

namespace vorn {

int DemoPace::framesPerShown(std::string_view scene, bool dialogOpen, int speed) {
    // The bare road prefix does not count, only a name that goes on after it.
    const bool played = scene == SceneNames::kMeeting || scene == SceneNames::kPenalty || scene == SceneNames::kTV ||
                        scene == SceneNames::kLaw || scene == SceneNames::kBoard ||
                        scene == SceneNames::kElectionProcess ||
                        (scene.starts_with(SceneNames::kRoadPrefix) && scene.size() > SceneNames::kRoadPrefix.size());
    // A speed of 0 or less still steps one frame, so the demo keeps moving.
    return played && !dialogOpen ? std::max(1, speed) : 1;
}

}  // namespace vorn
