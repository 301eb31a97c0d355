/*
 * Shows the election-day film over the headquarters, before the count and again for the balcony
 * speech. Installing hooks it into the start of election day; opening builds the objects from a
 * template, and the component's start runs one routine that hides the normal screen, sets the news
 * texts, moves the camera and at last reveals the continue button. The click then advances the
 * shared election-day state and loads the scene that belongs to it. Callbacks hold handles to the
 * overlay, since tweens and clicks may arrive after it is gone.
 */
#include "election/election_day_overlay.h"

#include <memory>
#include <string>

#include "core/scene_transition.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "hq/building/hq.h"
#include "hq/camera/pan_camera.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/election_record.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/building_front.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector3;

// Serves both as the template's key and as the name of the root object, by which the election bot
// finds the overlay.
constexpr const char* kResource = "ElectionDay";
// Above the screen and its dialogs.
constexpr int kSortingOrder = 50;
constexpr const char* kSupportClip = "sounds/support";

const char* stateName(ElectionStates state) {
    switch (state) {
        case ElectionStates::NONE: return "NONE";
        case ElectionStates::START: return "START";
        case ElectionStates::PROCESS: return "PROCESS";
        case ElectionStates::BALCONY: return "BALCONY";
    }
    return "NONE";
}

// A news lower third: the bands slide in along the bottom of the screen.
GameObject* banner(GameObject& canvas, const char* name, engine::Color fill, float y, float height) {
    GameObject* band = UiFactory::image(canvas, name, fill, Theme::roundedRect());
    UiFactory::rect(*band).place({0, 0}, {1840, height}, {40, y}, {0, 0});
    return band;
}

void buildOverlay(GameObject& root) {
    auto* overlay = root.addComponent<ElectionDayOverlay>();
    // A canvas of its own above the screen's, which the cinematic hides.
    GameObject* ui = UiFactory::canvas("ElectionDayCanvas", kSortingOrder);

    GameObject* fade = UiFactory::image(*ui, "balconyImage", engine::Color::black());
    auto& fadeRect = UiFactory::rect(*fade);
    fadeRect.setAnchorMin({0, 0});
    fadeRect.setAnchorMax({1, 1});
    fadeRect.setOffsetMin({0, 0});
    fadeRect.setOffsetMax({0, 0});
    // The image covers the whole canvas and stays there after fading out, so it must not catch
    // pointer events.
    fade->getComponent<engine::Image>()->raycastTarget = false;
    overlay->balconyImage = fade->getComponent<engine::Image>();

    GameObject* upper = banner(*ui, "upperBanner", Theme::danger, 240, 110);
    GameObject* title = UiFactory::text(*upper, "titleText", "", Theme::FontSize::display, Theme::lightText);
    title->getComponent<engine::Text>()->font = Theme::boldFont();
    overlay->titleText = title->getComponent<engine::Text>();
    overlay->upperBanner = upper;

    GameObject* lower = banner(*ui, "lowerBanner", Theme::infoPanel, 40, 180);
    GameObject* info = UiFactory::text(*lower, "infoText", "", Theme::FontSize::title, Theme::lightText);
    auto& infoRect = UiFactory::rect(*info);
    infoRect.setOffsetMin({40, 10});
    infoRect.setOffsetMax({-40, -10});
    overlay->infoText = info->getComponent<engine::Text>();
    overlay->lowerBanner = lower;

    Theme::ButtonStyle style = Theme::okButton;
    style.size = {420, 110};
    GameObject* button = Theme::button(*ui, "continueButton", "CONTINUE", style);
    UiFactory::rect(*button).place({1, 0}, style.size, {-40, 380}, {1, 0});
    engine::Handle<ElectionDayOverlay> self(overlay);
    button->getComponent<engine::Button>()->addListener([self] {
        if (ElectionDayOverlay* o = self.get()) o->onContinueClick();
    });
    overlay->continueButton = button;

    GameObject* camera = GameObject::create("cinematicCamera", &root);
    auto* view = camera->addComponent<engine::Camera>();
    view->depth = 5;
    view->fieldOfView = 50;
    view->backgroundColor = Theme::Light::sky;
    overlay->cinematicCamera = view;

    auto* sound = root.addComponent<VornAudioSource>();
    // Without the clip the source stays empty; the balcony scene checks for that before playing.
    if (auto clip = engine::AudioClip::fromResource(kSupportClip)) sound->setClip(clip);
    overlay->supportSound = sound;
}

// Where the headquarters camera looks from now, for the cinematic to take over smoothly.
void takeOverCamera(engine::Camera& cinematic) {
    PanCamera* pan = PanCamera::instance.get();
    engine::Camera* source = pan ? pan->cam.get() : nullptr;
    if (source) {
        cinematic.transform().setPosition(source->transform().position());
        cinematic.transform().setRotation(source->transform().rotation());
        cinematic.fieldOfView = source->fieldOfView;
        pan->gameObject().setActive(false);
    } else {
        cinematic.transform().setPosition({0, 12, -60});
        cinematic.transform().lookAt({0, 8, 0});
    }
}

}  // namespace

// Can be called repeatedly: the template is added only once, and the start hook is simply set
// again.
void ElectionDayOverlay::install() {
    if (!engine::Resources::hasTemplate(kResource)) engine::Resources::addTemplate(kResource, buildOverlay);
    ElectionDay::setStart([] { open(); });
}

GameObject* ElectionDayOverlay::open() {
    // Checked here too, so opening works even when nothing was installed before.
    if (!engine::Resources::hasTemplate(kResource)) engine::Resources::addTemplate(kResource, buildOverlay);
    GameObject* overlay = engine::Resources::instantiate(kResource);
    if (!overlay) return nullptr;
    overlay->setName(kResource);
    Lang::executeHierarchy(overlay, false);
    // The canvas is translated separately because it does not hang under the overlay object.
    Lang::executeHierarchy(GameObject::find("ElectionDayCanvas"), false);
    return overlay;
}

void ElectionDayOverlay::start() { startRoutine(run()); }

// Every part is fetched through its handle and tested, so a missing text, banner or camera only
// drops its own step and the routine still reaches the end, where the overlay becomes ready.
engine::Routine ElectionDayOverlay::run() {
    engine::Camera* camera = cinematicCamera.get();
    HQ* hq = HQ::instance.get();
    if (camera) takeOverCamera(*camera);
    if (hq) hq->setEnabled(false);
    if (BuildingFront* front = BuildingFront::instance.get()) front->setState(true, false);
    if (GameObject* canvas = GameObject::find("Canvas")) canvas->setActive(false);
    // Scaled to nothing until the film is over, then grown back in the last step.
    if (GameObject* button = continueButton.get()) button->transform().setLocalScale({0, 0, 0});

    const bool balcony = ElectionDay::state() == ElectionStates::BALCONY;
    if (engine::Text* title = titleText.get()) title->setText(Lang::text("BREAKING_NEWS"));
    if (balcony) {
        if (hq) hq->prepareBalcony();
        if (engine::Text* info = infoText.get()) {
            info->setText(Lang::text("ELECTION_DAY_BALCONY_MESSAGE", {CurrentGame::leaderName()}));
        }
        // The limit is in real time, so a time scale of 0 cannot hold up the wait. If the balcony
        // figures are not done by then, the film goes on without them.
        const float deadline = engine::Time::realtimeSinceStartup() + kBalconyWaitSeconds;
        // The instance is looked up again each frame, because the headquarters may go away while
        // the routine is suspended; that ends the wait as well.
        while (hq && HQ::instance && !HQ::instance->balconyGuysDone && engine::Time::realtimeSinceStartup() < deadline) {
            co_await engine::WaitForNextFrame{};
        }
        if (VornAudioSource* sound = supportSound.get(); sound && sound->clip()) sound->play();
    } else if (engine::Text* info = infoText.get()) {
        info->setText(Lang::text("ELECTION_DAY_MESSAGE", {Calendar::electionPeriodYear(-1)}));
    }

    // The screen stays black for the first second; then the fade and both banners start together,
    // the fade ending at 1.3 s and the banners at 1.5 s.
    if (engine::Image* fade = balconyImage.get()) engine::Tweens::fade(fade->gameObject(), 0.0f, 0.3f).setDelay(1.0f);
    if (GameObject* upper = upperBanner.get()) {
        // The upper band comes from the left and the lower one from the right. Both stop at x = 40
        // and keep the heights they were built with, so a change of layout has to be made in both
        // places.
        UiFactory::rect(*upper).setAnchoredPosition({-1500, 240});
        engine::Tweens::anchoredMoveX(*upper, 40, 0.5f).setDelay(1.0f);
    }
    if (GameObject* lower = lowerBanner.get()) {
        UiFactory::rect(*lower).setAnchoredPosition({2500, 40});
        engine::Tweens::anchoredMoveX(*lower, 40, 0.5f).setDelay(1.0f);
    }

    // Cleared before the tween is created, so that the wait below ends only through this film's
    // own completion.
    cameraMoved_ = false;
    engine::Handle<ElectionDayOverlay> self(this);
    auto arrived = [self] {
        if (ElectionDayOverlay* overlay = self.get()) overlay->cameraMoved_ = true;
    };
    if (camera) {
        GameObject& view = camera->gameObject();
        if (balcony && hq && hq->balconyNode) {
            // From beside the leader out over the crowd, always on the balcony.
            const Vector3 at = hq->balconyNode->transform().position() + Vector3{0, 1.2f, 0};
            view.transform().setPosition(at + Vector3{-1.96f, 1.4f, -7.9f});
            view.transform().lookAt(at);
            engine::Handle<GameObject> handle(&view);
            // Holds the first view for 3 s and then travels for 7 s, so the button appears after
            // about 10 s.
            engine::Tweens::move(view, at + Vector3{-7.5f, -6.0f, -28.0f}, 7.0f)
                .setDelay(3.0f)
                .setEase(engine::Ease::InOutQuad)
                .onStep([handle, at] {
                    // The tween changes only the position, so the camera is turned back to the
                    // balcony at each step.
                    if (GameObject* v = handle.get()) v->transform().lookAt(at);
                })
                .onComplete(arrived);
        } else {
            // The plain shot, also used when the balcony cannot be found: the camera sinks or
            // rises to height 3 within 5 s.
            engine::Tweens::moveY(view, 3.0f, 5.0f).onComplete(arrived);
        }
        // Without a camera no tween would ever set the flag, which is why the wait stands inside
        // this branch.
        co_await engine::WaitUntil{[this] { return cameraMoved_; }};
    }

    if (GameObject* button = continueButton.get()) {
        engine::Tweens::scale(*button, 1.0f, 0.3f).onComplete([self] {
            // Ready only once the button has its full size, so the election bot does not tap it
            // while it is still growing.
            if (ElectionDayOverlay* overlay = self.get()) overlay->ready_ = true;
        });
    } else {
        ready_ = true;
    }
}

void ElectionDayOverlay::onContinueClick() {
    // Only the first click counts. A second one after START would already find PROCESS, take the
    // other branch, reset the state and load the headquarters instead of the count.
    if (continued_) return;
    continued_ = true;
    engine::Log::info(std::string("ElectionDay.state") + stateName(ElectionDay::state()));
    if (ElectionDay::state() == ElectionStates::START) {
        // The state is changed before the load is requested, so the next scene finds the new
        // value.
        ElectionDay::state() = ElectionStates::PROCESS;
        SceneTransition::load(SceneNames::kElectionProcess);
    } else {
        // Recorded while the state still says BALCONY, since the next line clears it.
        if (ElectionDay::state() == ElectionStates::BALCONY) ElectionRecord::balconyDone();
        ElectionDay::state() = ElectionStates::NONE;
        SceneTransition::load(SceneNames::kHQ);
    }
}

}  // namespace vorn
