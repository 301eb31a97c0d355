/*
 * Asks how an action should be carried out and reports the answer as a yes or no with a number.
 * ask fills a copy of the template, stores the running time scale and pauses the game. The
 * buttons, some by way of a rewarded video, lead to close, which keeps the answer while the frame
 * scales out; finish then restores time, calls back and destroys the dialog.
 */
#include "campaign/events/event_dialog.h"

#include <array>
#include <cstdio>

#include "campaign/events/event_templates.h"
#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "core/ads_manager.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/clone_map.h"
#include "engine/core/time.h"
#include "party/resource_pictures.h"
#include "state/current_game.h"
#include "ui/message_dialog.h"

namespace vorn {
namespace {

// The join button's picture per event: law, debate, road, penalty, rally.
constexpr std::array<const char*, 5> kJoinSprites{"menuHqSprites/infoRoom", "menuHqSprites/customizePresident",
                                                  "MapMenuIcons/gotoCity", "MapMenuIcons/penalty",
                                                  "MapMenuIcons/meeting"};

// sprite is an index into kJoinSprites and must stay within 0 to 4, as the lookup does no range
// check.
struct EventLook {
    bool plane;
    bool vice;
    int sprite;
    const char* joinKey;
};

// Unknown names fall through to the rally's look, so "meeting" needs no case of its own and
// "board" would get that look as well. The law offers neither plane nor vice president, and only
// the road has the plane.
EventLook lookOf(std::string_view eventName) {
    if (eventName == "law") return {false, false, 0, "EVENT_DIALOG_LAW_BUTTON_TEXT"};
    if (eventName == "tv") return {false, true, 1, "EVENT_DIALOG_TV_BUTTON_TEXT"};
    if (eventName == "road") return {true, false, 2, "EVENT_DIALOG_ROAD_BUTTON_TEXT"};
    if (eventName == "penalty") return {false, true, 3, "EVENT_DIALOG_PENALTY_BUTTON_TEXT"};
    return {false, true, 4, "EVENT_DIALOG_MEETING_BUTTON_TEXT"};
}

std::string percentText(float value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

}  // namespace

// Returns null when the dialog cannot be created; the game is then not paused and the callback is
// never called.
EventDialog* EventDialog::ask(std::string_view message, std::string_view eventName, ResultActionAsk resultActionAsk,
                              const LangArgs& args) {
    EventTemplates::ensureRegistered();
    engine::GameObject* root = DialogSupport::create("EventDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<EventDialog>();
    // Gives the new action its video retry back; the finish dialogs read this flag, and a used
    // retry clears it.
    Map::canMiniGameRevive = true;
    dialog->resultActionAsk = std::move(resultActionAsk);
    dialog->eventName = std::string(eventName);
    if (engine::Image* logo = dialog->logoImage.get()) {
        // Until the party's logo is drawn there is nothing to show but a white square.
        logo->gameObject().setActive(CurrentGame::partyLogo != nullptr);
        if (CurrentGame::partyLogo) logo->sprite = CurrentGame::partyLogo;
    }
    if (engine::GameObject* panel = dialog->simulatePanel.get()) panel->setActive(VornRules::testMode);
    if (engine::Text* text = dialog->messageText.get()) text->setText(DialogSupport::text(message, args));

    const EventLook look = lookOf(eventName);
    if (engine::GameObject* plane = dialog->planeButton.get()) plane->setActive(look.plane);
    if (engine::GameObject* vice = dialog->viceButton.get()) vice->setActive(look.vice);
    if (engine::Image* join = dialog->joinImage.get()) {
        // When the picture cannot be found, the template's own sprite stays.
        if (auto sprite = ResourcePictures::sprite(kJoinSprites[static_cast<std::size_t>(look.sprite)])) join->sprite = sprite;
    }
    if (engine::Text* join = dialog->joinText.get()) join->setText(DialogSupport::text(look.joinKey, {}));
    // Called by hand so that the label matches the slider before it is first moved.
    dialog->onSliderChanged(dialog->slider ? dialog->slider->value() : 0.0f);

    fitTexts(*root);
    // Must be read before the pause below, or finish would always find 0 and leave the game
    // standing.
    dialog->mTimeScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    if (engine::GameObject* frame = dialog->frame.get()) DialogSupport::scaleIn(*frame, 0.0f);
    return dialog;
}

void EventDialog::onJoinClick() {
    if (closing_) return;
    Map::canMiniGameRevive = true;
    close(true, kPlay);
}

void EventDialog::onPlaneClick() { askVideo(); }

void EventDialog::onViceClick() {
    if (closing_ || waitingForVideo_) return;
    // Without a vice president the message appears and this dialog stays open, so another way can
    // still be chosen.
    if (CurrentGame::getRoomCount("yardimci") == 0) {
        MessageDialog::show("YOU_DONT_HAVE_VICE_PRESIDENT_YET");
        return;
    }
    // lookOf already hides this button for the law; the check keeps a direct call from delegating
    // it too.
    if (eventName == "law") return;
    askVideo();
}

void EventDialog::askVideo() {
    if (closing_ || waitingForVideo_) return;
    waitingForVideo_ = true;
    engine::Handle<EventDialog> self(this);
    AdsManager::showRewarded([self](bool earned) {
        EventDialog* dialog = self.get();
        if (!dialog) return;
        // Cleared whether or not the reward was earned, so after an abandoned video the player can
        // ask again.
        dialog->waitingForVideo_ = false;
        if (earned) dialog->close(true, kDelegated);
    });
}

void EventDialog::onCancelClick() { close(false, 0.0f); }

// The value is passed on unrounded: at 49.6 the label reads "%50" while the callback gets 49.6.
void EventDialog::onSimulateClick() { close(true, slider ? slider->value() : 0.0f); }

void EventDialog::onSliderChanged(float value) {
    if (engine::Text* text = sliderText.get()) text->setText("%" + percentText(value, "%.0f"));
}

void EventDialog::close(bool result, float value) {
    if (closing_) return;
    closing_ = true;
    resultState = result;
    success = value;
    engine::Handle<EventDialog> self(this);
    DialogSupport::scaleOutThen(frame.get(), [self] {
        if (EventDialog* dialog = self.get()) dialog->finish();
    });
}

void EventDialog::finish() {
    // Time returns to 1 unless it already stood at 0 when the dialog opened, so a game paused
    // before stays paused. This comes before the answer because a dialog opened by it stores the
    // current scale as its own.
    engine::Time::setTimeScale(mTimeScale != 0.0f ? 1.0f : 0.0f);
    // Dropped before it runs: the answer may open another dialog or load a screen.
    if (auto answer = std::move(resultActionAsk)) {
        resultActionAsk = nullptr;
        answer(resultState, success);
    }
    gameObject().destroy();
}

// Handles set up on the template refer to the template's children; here each is pointed at its
// counterpart in the copy. A new handle to a child needs a line here as well, or the copy would go
// on using the template's object.
void EventDialog::onCloned(const engine::CloneMap& map) {
    simulatePanel = map.map(simulatePanel);
    planeButton = map.map(planeButton);
    viceButton = map.map(viceButton);
    logoImage = map.map(logoImage);
    joinImage = map.map(joinImage);
    joinText = map.map(joinText);
    frame = map.map(frame);
    messageText = map.map(messageText);
    slider = map.map(slider);
    sliderText = map.map(sliderText);
}

}  // namespace vorn
