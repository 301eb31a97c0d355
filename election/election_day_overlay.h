#pragma once
// The election-day overlay over the headquarters (the resource "ElectionDay"): a short
// cinematic with the breaking-news banners, then Continue to the count; after a won count the
// same overlay runs the balcony celebration. `install` makes it what `ElectionDay::start`
// and `ElectionDay::open` run.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sound/vorn_audio_source.h"

namespace vorn {

class ElectionDayOverlay : public engine::Component {
public:
    // The balcony crowd gets this long to gather before the cinematic goes on without it.
    static constexpr float kBalconyWaitSeconds = 8.0f;

    ElectionDayOverlay() = default;
    ElectionDayOverlay(const ElectionDayOverlay&) = delete;

    engine::Handle<engine::Camera> cinematicCamera;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> infoText;
    engine::Handle<engine::GameObject> upperBanner;
    engine::Handle<engine::GameObject> lowerBanner;
    engine::Handle<engine::GameObject> continueButton;
    engine::Handle<engine::Image> balconyImage;
    engine::Handle<VornAudioSource> supportSound;

    static void install();
    // Loads the overlay, names it "ElectionDay", translates it; its cinematic then runs.
    static engine::GameObject* open();
    void onContinueClick();
    // The cinematic has reached its end and Continue is shown.
    bool ready() const { return ready_; }

protected:
    void start() override;

private:
    engine::Routine run();
    bool ready_ = false;
    bool cameraMoved_ = false;
    bool continued_ = false;
};

}  // namespace vorn
