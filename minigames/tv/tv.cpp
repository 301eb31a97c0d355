/*
 * Runs the television debate, in which journalists ask questions and the player answers by
 * choosing the matching icon. A set-up routine loads the people, plays the opening shots and waits
 * for the start message to close; after that the frame update counts down the clock and hangs up
 * new questions. Clicks and a once-a-second check for the player's own ideologies both end in the
 * same answering step, which changes the support and uses up the journalist's questions. When time
 * or questions run out, the camera moves to the result view and the support is reported once. An
 * icon's position in selectedSprites identifies it everywhere, for buttons and questions alike.
 */
#include "minigames/tv/tv.h"

#include <algorithm>

#include "campaign/events/event_finish.h"
#include "campaign/map/map.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "minigames/rally/miting_rules.h"
#include "minigames/rally/secmen.h"
#include "minigames/tv/tv_item.h"
#include "party/avatar/leader.h"
#include "party/avatar/person.h"
#include "party/menu/settings_dialog.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"

namespace vorn {

engine::Handle<TV> TV::instance;

namespace {

// Lets a global reset drop the static handle, which would otherwise outlive the show it points to.
const bool kReset = engine::ResetRegistry::add("TV", [] { TV::instance = {}; });

constexpr int kNormal = 0;
constexpr int kWrong = 1;
constexpr int kRight = 2;
constexpr engine::Vector3 kQuestionAt{0, TvRules::kStartHeight, 0};
// The opening's two shots: the whole studio first, high behind the journalists, so a first-time
// viewer sees who faces whom; then the four journalists over the leader's shoulder.
constexpr engine::Vector3 kOverviewFrom{0, 6.4f, -16.0f};
constexpr engine::Vector3 kOverviewTo{0, 5.4f, -12.5f};
constexpr engine::Vector3 kOverviewLookAt{0, 1.2f, -2.2f};
constexpr engine::Vector3 kPanelFrom{1.0f, 3.0f, 2.3f};
constexpr engine::Vector3 kPanelTo{-1.0f, 2.8f, 2.1f};
constexpr engine::Vector3 kPanelLookAt{0, 1.0f, -4.3f};

}  // namespace

void TV::awake() { instance = this; }

void TV::onDestroy() {
    // If another show has registered itself in the meantime, its handle is left alone.
    if (instance.get() == this) instance = {};
}

void TV::start() { startRoutine(setUp()); }

// The bar's fill is the only store of the support, so without a bar it reads as 0 and setHealth
// does nothing.
float TV::health() const { return hudHealth ? hudHealth->fillAmount() * 100.0f : 0.0f; }

void TV::setHealth(float value) {
    if (!hudHealth) return;
    // Support is held within 0 to 100: adding 8 to 97 stores 100. The label reads the value back
    // through health(), so it shows the clamped figure.
    hudHealth->setFillAmount(std::clamp(value / 100.0f, 0.0f, 1.0f));
    if (hudHealthText) hudHealthText->setText(percentLabel(health()));
    refreshAudience();
}

void TV::refreshAudience() {
    if (!audience) return;
    // The studio audience warms and cools with the support, as a rally crowd does.
    const MoodRange range = moodRange(health());
    // Each member draws a state of its own, with rangeEnd excluded, so the crowd does not move as
    // one. Children without a Secmen component are passed over.
    for (engine::GameObject* person : audience->children()) {
        if (Secmen* member = person->getComponent<Secmen>()) {
            member->setAnimState(engine::Random::rangeExclusive(range.rangeStart, range.rangeEnd));
        }
    }
}

void TV::setShowTime(float value) {
    mTime = value;
    if (showTimeText) showTimeText->setText(TvRules::timeText(value));
    // The test on the level's time avoids a division by zero; 30 seconds left of 60 fills half the
    // bar.
    if (hudShowTime && levelJson.time > 0) hudShowTime->setFillAmount(std::clamp(value / levelJson.time, 0.0f, 1.0f));
    // Setting the time can end the show, so a caller must check gameEndState afterwards, as update
    // does.
    if (value <= 0) gameEnd();
}

// Returns null for a button that has no icon, since fewer icons may have been chosen than there
// are buttons.
std::shared_ptr<engine::Sprite> TV::answerSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(selectedSprites.size())) return nullptr;
    return selectedSprites[static_cast<size_t>(index)].sprite;
}

// The coloured background is the Image on the icon's parent object. The right and wrong colours
// take precedence over the one that marks the player's own ideologies.
void TV::showAnswerBackground(int index, int state) {
    if (index < 0 || index >= static_cast<int>(answerImages.size()) || !answerImages[static_cast<size_t>(index)]) return;
    engine::GameObject* button = answerImages[static_cast<size_t>(index)]->gameObject().parent();
    auto* background = button ? button->getComponent<engine::Image>() : nullptr;
    if (!background) return;
    const bool own = index < static_cast<int>(selectedSprites.size()) &&
                     CurrentGame::hasPolitics("ideology", selectedSprites[static_cast<size_t>(index)].id);
    const engine::Color normal = own ? Theme::ok : Theme::panel;
    background->setColor(state == kRight ? Theme::highlight : state == kWrong ? Theme::danger : normal);
}

engine::Routine TV::setUp() {
    // Loaded before start-up has finished (a direct load of the screen), it waits for the game.
    co_await engine::WaitUntil{[] { return VornRules::isInitialized; }};
    questionInsideSprites = IdeologyIcons::all();
    levelJson = TvLevel::fromContent(selectedLevel);
    // The answers stay hidden through loading and the opening, and are shown just before play
    // begins.
    if (answersRoot) answersRoot->setActive(false);
    jurnalMaxEnergy = levelJson.questionCount;

    // Counts the leader, the anchor and the journalists still loading. It is set before the first
    // spawn so that a callback arriving at once is counted; a place with no node counts itself off
    // directly.
    waitingFor_ = 2 + kJournalists;
    // The callbacks may come after this screen has gone, so they hold a handle and test it.
    engine::Handle<TV> self(this);
    auto ready = [self] {
        if (self) --self->waitingFor_;
    };
    if (leaderTransform) {
        Leader* leader = Leader::spawn(leaderTransform.get());
        leader->transform().setLocalPosition({0, 0, 0.1f});
        leader->transform().setLocalEulerAngles({0, 180, 0});
        // Hidden until its animator is in place, so it is not seen standing without its animation.
        leader->showRenderers(false);
        const std::string controller = leader->getAnimationOverride("TvLeader");
        engine::Handle<Leader> handle(leader);
        leader->onAvatarReady([handle, controller, ready] {
            if (!handle) return;
            handle->setAnimator(controller, [handle, ready] {
                if (handle) handle->showRenderers(true);
                ready();
            });
        });
    } else {
        ready();
    }
    // The show opens with no support; all of it must be won by answers.
    setHealth(0);
    setShowTime(levelJson.time);

    if (anchormanNode) {
        Leader* anchor = Person::spawn("anchorwoman", anchormanNode.get());
        engine::Handle<Leader> handle(anchor);
        anchor->onAvatarReady([handle, ready] {
            if (handle) handle->setAnimator("Animators/electionAnchor", ready);
        });
    } else {
        ready();
    }
    // Sized in full before any journalist is spawned, because the callbacks write into it by
    // index.
    jurnalAnimator.assign(kJournalists, {});
    for (int j = 0; j < kJournalists; ++j) {
        // Each journalist may be answered questionCount times before dropping out.
        jurnalEnergy.push_back(levelJson.questionCount);
        if (j >= static_cast<int>(jurnalNodes.size()) || !jurnalNodes[static_cast<size_t>(j)]) {
            ready();
            continue;
        }
        const std::string recipe = j < static_cast<int>(jurnalRecipies.size()) ? jurnalRecipies[static_cast<size_t>(j)] : "";
        // The list of animator names may be shorter than the number of journalists; the rest use a
        // common one.
        const std::string anim = j < static_cast<int>(jurnalAnimNames.size()) ? jurnalAnimNames[static_cast<size_t>(j)] : "Journalist";
        Leader* journalist = Person::spawn(recipe, jurnalNodes[static_cast<size_t>(j)].get());
        journalist->transform().setLocalEulerAngles({0, 0, 0});
        engine::Handle<Leader> handle(journalist);
        journalist->onAvatarReady([self, handle, anim, j, ready] {
            if (!handle) return;
            handle->setAnimator("Animators/" + anim, [self, handle, j, ready] {
                if (self && handle) self->jurnalAnimator[static_cast<size_t>(j)] = handle->animator();
                ready();
            });
        });
    }

    // Must come before the button loop and the background colours, which both read the chosen
    // icons.
    selectedSprites = IdeologyIcons::choose(kAnswers, "TV");
    for (size_t k = 0; k < answerImages.size(); ++k) {
        if (!answerImages[k]) continue;
        answerImages[k]->sprite = answerSprite(static_cast<int>(k));
        // Content with fewer icons leaves the buttons it has nothing for out.
        answerImages[k]->gameObject().parent()->setActive(k < selectedSprites.size());
    }

    while (waitingFor_ > 0) co_await engine::WaitForNextFrame{};

    // The splash hides the loading: its fade starts only when everyone is ready, after a further 2
    // seconds, and takes half a second.
    if (vornTvSplash) co_await engine::Tweens::fade(*vornTvSplash, 0, 0.5f).setDelay(2).completion();
    if (vornTvSplash) vornTvSplash->setActive(false);

    if (startCamera && mainCamera) {
        // The opening needs both cameras and is skipped if either is missing. Its two shots take 4
        // seconds each.
        mainCamera->gameObject().setActive(false);
        engine::GameObject& camera = startCamera->gameObject();
        camera.setActive(true);
        camera.transform().setPosition(kOverviewFrom);
        camera.transform().lookAt(kOverviewLookAt);
        for (int k = 0; k < kAnswers; ++k) showAnswerBackground(k, kNormal);
        co_await engine::Tweens::move(camera, kOverviewTo, 4).completion();
        camera.transform().setPosition(kPanelFrom);
        camera.transform().lookAt(kPanelLookAt);
        co_await engine::Tweens::move(camera, kPanelTo, 4).completion();
        mainCamera->gameObject().setActive(true);
        camera.setActive(false);
    }
    // The start message says the same once the show is about to begin.
    if (introHint) introHint->setActive(false);
    // Cleared before the dialog is shown, since the dialog's callback is what ends the wait below.
    startClosed_ = false;
    MessageDialog::show("START_TV_SHOW_MESSAGE", [self] {
        if (self) self->startClosed_ = true;
    });
    while (!startClosed_) co_await engine::WaitForNextFrame{};

    // The day passes only after the start message has been closed, not when the screen is loaded.
    if (Map::canMiniGameRevive) {
        Calendar::passDay();
        Calendar::setShowSummaryFlag(true);
    }
    if (answersRoot) answersRoot->setActive(true);
    // This is what lets update run the clock and ask questions, so it comes after all the set-up.
    gameEndState = false;
    startRoutine(checkIdeology());
}

void TV::update() {
    if (gameEndState) return;
    const float dt = engine::Time::deltaTime();
    setShowTime(showTime() - dt);
    // The call above may just have ended the show; no further question may be asked then.
    if (gameEndState) return;
    // The level rises by 0.6 a minute and feeds the limits of the gap between questions.
    level += 0.01f * dt;
    nextItemDuration -= dt;
    if (nextItemDuration >= 0) return;
    // The gap is added to the remainder rather than replacing it, so lateness is not lost: -0.02
    // plus a gap of 3 gives 2.98.
    nextItemDuration += engine::Random::range(TvRules::gapMin(level), TvRules::gapMax(level));
    const int j = getRandomJurnal();
    if (j < 0) {
        gameEnd();
        return;
    }
    engine::GameObject* place = jurnalNodes[static_cast<size_t>(j)].get();
    // More than one child means something besides the journalist, such as an open question, is
    // already there. The turn is then skipped, although its gap has been spent.
    if (!place || place->children().size() > 1 || selectedSprites.empty()) return;
    if (jurnalAnimator[static_cast<size_t>(j)]) jurnalAnimator[static_cast<size_t>(j)]->setTrigger("action");
    engine::GameObject* bubble = engine::GameObject::create("TVitem", place);
    auto* item = bubble->addComponent<TVitem>();
    item->init(j, kQuestionAt, engine::Random::rangeExclusive(0, static_cast<int>(selectedSprites.size())));
    allItems.push_back(item);
}

// Gives every journalist with questions left the same chance: energies 2, 0, 1, 0 leave
// journalists 0 and 2 to draw from. Returns -1 when none is left, which ends the show.
int TV::getRandomJurnal() const {
    std::vector<int> asking;
    for (size_t j = 0; j < jurnalEnergy.size(); ++j) {
        if (jurnalEnergy[j] > 0) asking.push_back(static_cast<int>(j));
    }
    if (asking.empty()) return -1;
    return asking[static_cast<size_t>(engine::Random::rangeExclusive(0, static_cast<int>(asking.size())))];
}

// Questions are added at the end of the list, so when several show the same icon the oldest live
// one is found.
TVitem* TV::findLive(int index) const {
    for (const auto& item : allItems) {
        if (item && item->live() && item->selectedItemId == index) return item.get();
    }
    return nullptr;
}

// The leader makes the gesture for every click during play, whether the answer proves right or
// wrong.
void TV::onAnswerClick(int index) {
    if (gameEndState) return;
    if (Leader::current && Leader::current->animator()) Leader::current->animator()->setTrigger("action");
    searchItemFromAllJurnal(index);
}

// Returns whether a live question matched. A miss costs support and marks the button as wrong for
// a second.
bool TV::searchItemFromAllJurnal(int index) {
    if (TVitem* item = findLive(index)) {
        answer(*item, index);
        return true;
    }
    fallItemToLeader(index);
    showAnswerBackground(index, kWrong);
    startRoutine(restoreAnswer(index));
    return false;
}

void TV::answer(TVitem& item, int index) {
    // Taken off the list first, so the same question cannot be found and answered again; dead
    // handles are swept out in the same pass.
    allItems.erase(std::remove_if(allItems.begin(), allItems.end(),
                                  [&item](const engine::Handle<TVitem>& h) { return !h || h.get() == &item; }),
                   allItems.end());
    // The vote and the journalist are read before the item is told to fall.
    const float vote = item.getVote();
    const int j = item.jurnalId;
    item.fall();
    setHealth(health() + vote);
    if (j >= 0 && j < static_cast<int>(jurnalEnergy.size())) {
        jurnalEnergy[static_cast<size_t>(j)] -= 1;
        engine::GameObject* place = jurnalNodes[static_cast<size_t>(j)].get();
        engine::GameObject* desk = place ? place->parent() : nullptr;
        // The last answer tips the journalist's desk over; earlier ones only shake it. With a
        // questionCount of 3, the first two answers shake the desk and the third tips it.
        if (desk && jurnalEnergy[static_cast<size_t>(j)] <= 0) {
            engine::Tweens::localRotate(*desk, {90, 0, 0}, 0.5f).setEase(engine::Ease::InBounce).setDelay(0.1f);
            engine::Tweens::localMoveY(*desk, 0.29f, 0.5f).setDelay(0.1f);
        } else if (desk) {
            engine::Handle<engine::GameObject> shaken(desk);
            // Puts the desk exactly upright again, so that repeated punches cannot add up to a
            // tilt.
            engine::Tweens::punchRotation(*desk, {30, 0, 0}, 0.3f, 3, 1).setDelay(0.1f).onComplete([shaken] {
                if (shaken) shaken->transform().setLocalEulerAngles({0, 0, 0});
            });
            startShake(0.2f, 0.1f);
        }
    }
    showAnswerBackground(index, kRight);
    startRoutine(restoreAnswer(index));
}

// The thrown item is not entered in allItems, so it can never be matched as a question. Support
// stops at 0: a loss of 5 from 3 leaves 0.
void TV::fallItemToLeader(int index) {
    setHealth(health() - levelJson.itemVoteDec);
    if (leaderTransform && !ended_) {
        engine::GameObject* thrown = engine::GameObject::create("ThrownItem", leaderTransform.get());
        thrown->addComponent<TVitem>()->init_2({0, 5, 0}, index);
    }
    startShake(0.3f, 0.3f);
}

engine::Routine TV::restoreAnswer(int index) {
    co_await engine::WaitSeconds{1.0f};
    showAnswerBackground(index, kNormal);
}

void TV::startShake(float strength, float delay) {
    // A request during a running shake is dropped. A second shake would take a mid-swing height
    // for the camera's rest height and leave it there.
    if (shakeRoutine.isRunning()) return;
    shakeRoutine = startRoutine(shake(strength, 10, 0.4f, delay));
}

engine::Routine TV::shake(float strength, int swings, float seconds, float delay) {
    co_await engine::WaitSeconds{delay};
    if (!mainCamera) co_return;
    engine::GameObject& camera = mainCamera->gameObject();
    const float y = camera.transform().localPosition().y;
    float a = strength;
    for (int i = 0; i < swings; ++i) {
        co_await engine::Tweens::localMoveY(camera, y + a, seconds / static_cast<float>(swings)).completion();
        a = -a / 2;
    }
    co_await engine::Tweens::localMoveY(camera, y, seconds / static_cast<float>(swings)).completion();
}

// Answers questions on the player's own ideologies without a click, at most one a second, lowest
// button first. It ends itself once the show is over.
engine::Routine TV::checkIdeology() {
    while (true) {
        co_await engine::WaitSeconds{1.0f};
        if (gameEndState) co_return;
        for (int k = 0; k < static_cast<int>(selectedSprites.size()); ++k) {
            if (!CurrentGame::hasPolitics("ideology", selectedSprites[static_cast<size_t>(k)].id)) continue;
            if (TVitem* item = findLive(k)) {
                answer(*item, k);
                break;
            }
        }
    }
}

void TV::gameEnd() {
    // Time running out and the last journalist dropping out can meet in one frame: once.
    if (ended_) return;
    ended_ = true;
    // Stops update, the clicks and checkIdeology, which all test this flag.
    gameEndState = true;
    if (finishPanel) finishPanel->setActive(true);
    startRoutine(closing());
}

engine::Routine TV::closing() {
    if (mainCamera && resultCameraTransform) {
        engine::GameObject& camera = mainCamera->gameObject();
        // A shake still running would go on setting the camera's height against the move below, so
        // both the routine and its tweens are ended first.
        shakeRoutine.stop();
        engine::Tweens::kill(camera);
        engine::Tweens::localRotate(camera, resultCameraTransform->transform().localEulerAngles(), 5);
        // The turn and the move both last 5 seconds, so waiting for the move covers both. Without
        // a camera or a result view the show is settled at once.
        co_await engine::Tweens::localMove(camera, resultCameraTransform->transform().localPosition(), 5).completion();
    }
    settle();
}

// The flag ensures the result is reported only once, with the support as a figure from 0 to 100.
void TV::settle() {
    if (settled_) return;
    settled_ = true;
    EventFinish::played(CampaignEvent::Tv, health(), selectedLevel);
}

void TV::onPauseClick() { SettingsDialog::show(SceneNames::kHQ); }

}  // namespace vorn
