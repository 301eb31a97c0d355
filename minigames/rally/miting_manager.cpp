/*
 * Runs a rally from loading to result. Once the game is initialised the scene is dressed, and
 * update() then releases a set's icons one by one and opens the answer row when the last has
 * risen. From there presses drive the flow: answer() uses up the icons in the order they appeared,
 * and endSetWhenAnswered() closes the set so that update() can begin a longer one. The children of
 * promterItemRoot are the queue these steps share; itemCounter, itemCountPerSet and currentSetId
 * hold the progress. Closing the last set starts the finale, which reports the result once.
 */
#include "minigames/rally/miting_manager.h"

#include <algorithm>

#include "campaign/events/event_finish.h"
#include "campaign/map/map.h"
#include "core/analytics_utils.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "minigames/rally/miting_camera.h"
#include "minigames/rally/miting_stage.h"
#include "minigames/rally/promter_button.h"
#include "minigames/rally/promter_item.h"
#include "minigames/rally/secmen.h"
#include "party/avatar/leader.h"
#include "party/menu/settings_dialog.h"
#include "sound/music.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "state/stocks.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"

namespace vorn {

engine::Handle<MitingManager> MitingManager::instance;

namespace {

// The constant exists only so that its initialiser registers the callback during static
// initialisation.
const bool kReset = engine::ResetRegistry::add("MitingManager", [] { MitingManager::instance = {}; });

// secmenAnim() spends 0.1 s on each voter, so a full change of mood takes about 20 s with this
// crowd.
constexpr int kVoters = 200;
constexpr int kFlagBearers = 10;
// Ten buttons with nine gaps take 10 * 144 + 9 * 12 = 1548, the width the screen gives the answer
// row; change size, gap or kSelectedIcons together with it.
constexpr float kButtonSize = 144;
constexpr float kButtonGap = 12;
// The crowd's roots are laid out in rally units (30 m); a person is built in metres.
constexpr float kPersonScale = 1.0f / 30;
constexpr engine::Color kIconRight{0.55f, 1.0f, 0.6f, 1.0f};
constexpr engine::Color kIconWrong{1.0f, 0.45f, 0.45f, 1.0f};

// Running tweens are killed first, so a row that is still sliding one way does not fight with the
// move the other way.
void moveRow(engine::GameObject* row, float y) {
    if (!row) return;
    engine::Tweens::kill(*row);
    engine::Tweens::anchoredMoveY(*row, y, 0.3f);
}

void play(const engine::Handle<VornAudioSource>& sound) {
    if (sound) sound->play();
}

}  // namespace

void MitingManager::awake() { instance = this; }

// Clears the handle only while it still points here; a newer manager that has already taken it
// over in awake() keeps it.
void MitingManager::onDestroy() {
    if (instance.get() == this) instance = {};
}

void MitingManager::start() { startRoutine(begin()); }

engine::Routine MitingManager::begin() {
    // Loaded before start-up has finished (a direct load of the screen), it waits for the game.
    co_await engine::WaitUntil{[] { return VornRules::isInitialized; }};
    // ready_ is raised only after setUp(), because update() reads the level, the icons and the
    // counters that setUp() fills.
    setUp();
    ready_ = true;
}

// The bar's fill is the only place the value is kept. Without hudHealth this is 0, and 0 is then
// also what setMitingValues() reports.
float MitingManager::health() const { return hudHealth ? hudHealth->fillAmount() * 100.0f : 0.0f; }

void MitingManager::setHealth(float value) {
    if (!hudHealth) return;
    hudHealth->setFillAmount(std::clamp(value / 100.0f, 0.0f, 1.0f));
    // Reads the value back from the bar, so the label shows the clamped figure and not the raw
    // argument.
    if (hudHealthText) hudHealthText->setText(percentLabel(health()));
}

// The value is not clamped, and moodRange() accepts any number. The two crowd sounds have their
// own limits, above 60 and below 30, and one that is still playing is not started again.
void MitingManager::setHappiness(float value) {
    m_happiness = value;
    const MoodRange range = moodRange(value);
    if (value > 60 && supportSound && !supportSound->isPlaying()) supportSound->play();
    if (value < 30 && boohSound && !boohSound->isPlaying()) boohSound->play();
    startSecmenAnim(range.rangeStart, range.rangeEnd);
}

void MitingManager::startSecmenAnim(int rangeStart, int rangeEnd) {
    // Only one pass may run: an older one would go on handing out states of the previous mood
    // behind the new one. The new pass starts again at the first voter.
    secmenAnimRoutine.stop();
    secmenAnimRoutine = startRoutine(secmenAnim(rangeStart, rangeEnd));
}

engine::Routine MitingManager::secmenAnim(int rangeStart, int rangeEnd) {
    if (!secmenRoot) co_return;
    for (engine::GameObject* child : secmenRoot->children()) {
        engine::Handle<engine::GameObject> voter(child);
        if (!voter) continue;
        if (Secmen* secmen = voter->getComponent<Secmen>()) {
            // The upper end is excluded: at happiness 50 the range is {1, 3}, so a voter gets
            // state 1 or 2.
            secmen->setAnimState(engine::Random::rangeExclusive(rangeStart, rangeEnd));
        }
        co_await engine::WaitSeconds{0.1f};
    }
}

// The order matters. The level comes before the score and the set size, the chosen icons before
// the buttons built from them, and the convoy before the leader, who stands on its first bus.
void MitingManager::setUp() {
    setHappiness(50);
    if (hintButton) hintButton->getComponent<engine::Button>()->interactable = false;

    levelJson = MeetingLevel::fromContent(selectedLevel);
    totalItemCount = levelJson.totalItemCount();
    itemUnit = levelJson.itemUnit();
    // The score needs the icons of all sets together: 3 sets starting at 4 icons give 4 + 5 + 6 =
    // 15, so one right answer is worth about 6.67 percent.
    score_ = std::make_unique<RallyScore>(totalItemCount);
    if (promterButtonRoot) engine::UiFactory::rect(*promterButtonRoot).setAnchoredPosition({0, kRowHidden});

    promterSprites = IdeologyIcons::all();
    itemCountPerSet = levelJson.items;
    promterSpeed = levelJson.speed;
    chooseIcons();
    buildButtons();
    spawnCrowd();
    startRoutine(secmenBayrakiAdd());
    setHealth(0);
    spawnConvoy();
    spawnLeader();

    // A rally opened straight (not from the map) is held in the leader's own city.
    if (Map::selectedCity.empty()) Map::selectedCity = CurrentGame::city();
    const std::string city = Map::selectedCity;
    MessageDialog* dialog = MessageDialog::show("MEETING_START_MESSAGE", [] {
        if (Leader::current && Leader::current->animator()) Leader::current->animator()->setTrigger("yell");
    }, {FormatArg(city)});
    if (dialog) dialog->setTitle("MEETING");
    if (dialog && CurrentGame::partyLogo) dialog->setTitleImage(CurrentGame::partyLogo);
}

void MitingManager::chooseIcons() { selectedSprites = IdeologyIcons::choose(kSelectedIcons, "Meeting"); }

void MitingManager::buildButtons() {
    if (!promterButtonRoot) return;
    for (size_t i = 0; i < selectedSprites.size(); ++i) {
        const IdeologyIcon& icon = selectedSprites[i];
        engine::GameObject* object =
            engine::UiFactory::image(*promterButtonRoot, "PromterButton" + std::to_string(i), Theme::panel, Theme::roundedRect());
        object->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
        engine::UiFactory::rect(*object).place({0, 0.5f}, {kButtonSize, kButtonSize},
                                               {kButtonSize * 0.5f + static_cast<float>(i) * (kButtonSize + kButtonGap), 0});
        auto* button = object->addComponent<PromterButton>();
        button->originalItemId = icon.id;
        // itemId is the position in selectedSprites, the same number createItem() draws, so
        // answer() can compare the two directly. originalItemId keeps the content's id, which the
        // politics lookup needs.
        button->itemId = static_cast<int>(i);
        button->background = object->getComponent<engine::Image>();
        const bool own = CurrentGame::hasPolitics("ideology", icon.id);
        // An icon of an ideology the player holds gets the ok colour as its normal background;
        // checkIdeology() presses these buttons by itself.
        button->bgrSprites = {own ? Theme::ok : Theme::panel, Theme::danger, Theme::highlight};
        button->showBackground(PromterButton::kNormal);
        engine::GameObject* inside = engine::UiFactory::image(*object, "icon", engine::Color::white(), icon.sprite);
        inside->getComponent<engine::Image>()->raycastTarget = false;
        auto& insideRect = engine::UiFactory::rect(*inside);
        insideRect.setOffsetMin({16, 16});
        insideRect.setOffsetMax({-16, -16});
        button->insideImage = inside->getComponent<engine::Image>();
        auto* click = object->addComponent<engine::Button>();
        click->addListener(engine::bindMethod(*button, &PromterButton::onClick));
        buttons_.push_back(button);
    }
}

void MitingManager::spawnCrowd() {
    if (!secmenRoot) return;
    for (int i = 0; i < kVoters; ++i) {
        const int templateId = engine::Random::rangeExclusive(0, 2);
        engine::GameObject* voter = MitingStage::spawnVoter(secmenRoot.get(), i, templateId);
        // The root is scaled by 30 and the person by 1/30, so people come out life-size while
        // their positions stay in rally units: 0.27 is 8.1 m and 0.4 is 12 m.
        voter->transform().setLocalScale({kPersonScale, kPersonScale, kPersonScale});
        voter->transform().setLocalEulerAngles({0, -90, 0});
        voter->transform().setLocalPosition(
            {engine::Random::range(-0.27f, 0.27f), 0, engine::Random::range(-0.4f, 0.4f)});
    }
}

engine::Routine MitingManager::secmenBayrakiAdd() {
    // The root is tested on each turn because it may be gone after the 0.1 s wait.
    for (int i = 0; i < kFlagBearers && secmenBayrakliRoot; ++i) {
        engine::GameObject* bearer = MitingStage::spawnFlagBearer(secmenBayrakliRoot.get(), i);
        bearer->transform().setLocalScale({kPersonScale, kPersonScale, kPersonScale});
        bearer->transform().setLocalEulerAngles({0, -90, 0});
        bearer->transform().setLocalPosition(
            {engine::Random::range(-0.2f, 0.2f), 0, engine::Random::range(-0.4f, 0.4f)});
        co_await engine::WaitSeconds{0.1f};
    }
}

void MitingManager::spawnConvoy() {
    if (!busRoot) return;
    const int buses = MitingStage::busCount();
    for (int k = 1; k <= buses; ++k) {
        engine::GameObject* bus = MitingStage::spawnBus(busRoot.get());
        // Names count from 1, and spawnLeader() finds the first bus by the name "Bus1".
        bus->setName("Bus" + std::to_string(k));
        bus->transform().setLocalScale({1.0f / 30, 1.0f / 30, 1.0f / 30});
        bus->transform().setLocalEulerAngles({0, 0, 0});
        // 0.5 rally units put the buses 15 m apart.
        bus->transform().setLocalPosition({0, 0.018f, 0.5f * static_cast<float>(k - 1)});
    }
}

void MitingManager::spawnLeader() {
    engine::GameObject* firstBus = busRoot ? busRoot->findChild("Bus1") : nullptr;
    engine::GameObject* stand = firstBus ? firstBus->findChild("RoofPlatform/Stand") : nullptr;
    // Without a bus root, a first bus or its stand there is no leader; the code that triggers the
    // leader's gestures therefore tests Leader::current.
    if (!stand) return;
    // Two bodyguards flank the speaker on the deck.
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* guard = MitingStage::spawnGuard(stand);
        guard->transform().setLocalPosition({-0.6f, 0, side * 1.6f});
        guard->transform().setLocalEulerAngles({0, 90, 0});
    }
    Leader* leader = Leader::spawn(stand);
    leader->transform().setLocalPosition({0, 0, 0});
    leader->transform().setLocalEulerAngles({0, 90, 0});
    // Hidden until the rally animator is in place, so the avatar is not seen in a pose from before
    // it. Both callbacks hold a handle, since the leader may be destroyed before they run.
    leader->showRenderers(false);
    engine::Handle<Leader> handle(leader);
    leader->onAvatarReady([handle] {
        if (!handle) return;
        handle->setAnimator("Animators/mitingLeader", [handle] {
            if (handle) handle->showRenderers(true);
        });
    });
}

void MitingManager::update() {
    if (!ready_) return;
    // No icon appears until this countdown, 4 s by default, has run out.
    if (startTimer > 0) {
        startTimer -= engine::Time::deltaTime();
        return;
    }
    if (isOver() || !promterItemRoot) return;
    // promterTimer is the time the next icon is due. It starts at 0, so the first icon comes as
    // soon as the countdown ends.
    if (promterTimer < engine::Time::timeSinceLevelLoad() && itemCounter < itemCountPerSet) {
        if (selectedSprites.empty()) {
            // Nothing to ask: the content check reports such content; the rally ends at once.
            engine::Log::warning("Meeting: no ideology icon to show; the rally ends");
            // One below the count, because showPromterButtons(false) adds one and starts the
            // finale only when the two are equal.
            currentSetId = levelJson.count - 1;
            showPromterButtons(false);
            return;
        }
        createItem();
    }
    if (promterButtonsState || itemCounter < itemCountPerSet) return;
    const auto items = promterItemRoot->children();
    // The last child is the newest icon, so once it has reached the top the whole set has been
    // shown. The 0.001 absorbs rounding in the position.
    if (!items.empty() && engine::UiFactory::rect(*items.back()).anchoredPosition().y > PromterItem::kTop - 0.001f) {
        showPromterButtons(true);
    }
}

void MitingManager::createItem() {
    // Each draw is independent, so the same icon can come up more than once in a set.
    const int itemId = engine::Random::rangeExclusive(0, static_cast<int>(selectedSprites.size()));
    engine::GameObject* object = engine::UiFactory::image(*promterItemRoot, "PromterItem", engine::Color::white(),
                                                          selectedSprites[static_cast<size_t>(itemId)].sprite);
    auto& rect = engine::UiFactory::rect(*object);
    rect.place({0.5f, 0.5f}, {150, 150}, {engine::Random::range(-100.0f, 100.0f), PromterItem::kBottom});
    object->getComponent<engine::Image>()->raycastTarget = false;
    auto* item = object->addComponent<PromterItem>();
    item->itemId = itemId;
    item->rect = &rect;
    item->imageIcon = object->getComponent<engine::Image>();
    promterTimer = engine::Time::timeSinceLevelLoad() + engine::Random::range(levelJson.timerMin, levelJson.timerMax);
    ++itemCounter;
}

void MitingManager::showPromterButtons(bool state) {
    if (state) {
        // Opening the row also starts the one-second check that answers an icon of the player's
        // own ideology.
        hintButtonRefresh();
        promterButtonsState = true;
        startRoutine(checkIdeologyEnum());
        moveRow(promterButtonRoot.get(), kRowShown);
        return;
    }
    if (hintButton) hintButton->getComponent<engine::Button>()->interactable = false;
    promterButtonsState = false;
    if (promterItemRoot) {
        // Destroyed at once, not at the end of the frame: answer() and endSetWhenAnswered() take
        // an empty root to mean that no set is open.
        for (engine::GameObject* item : promterItemRoot->children()) item->destroyImmediate();
    }
    itemCounter = 0;
    // Each set is one icon longer than the last, the same growth that totalItemCount() adds up;
    // changing one without the other would put the success bar off.
    ++itemCountPerSet;
    ++currentSetId;
    // currentSetId grows by one per closed set, so equality holds once and the finale starts once.
    if (currentSetId == levelJson.count) {
        if (promterTransfom) engine::Tweens::scale(*promterTransfom, 0.0f, 0.3f);
        if (MitingCameraSeletor::instance) MitingCameraSeletor::instance->doFinishCam();
        // Seven seconds match the closing shot's setup: a 5 s glide and a 2 s hold.
        startRoutine(waitAndFinish(7));
        if (Leader::current && Leader::current->animator()) Leader::current->animator()->setTrigger("wave");
    }
    moveRow(promterButtonRoot.get(), kRowHidden);
}

// Goes through the icons in child order, so the player must answer them in the order they
// appeared.
PromterItem* MitingManager::firstUnanswered() const {
    if (!promterItemRoot) return nullptr;
    for (engine::GameObject* child : promterItemRoot->children()) {
        PromterItem* item = child->getComponent<PromterItem>();
        if (item && !item->isChecked) return item;
    }
    return nullptr;
}

PromterButton* MitingManager::buttonAt(int itemId) const {
    for (const auto& button : buttons_) {
        if (button && button->itemId == itemId) return button.get();
    }
    return nullptr;
}

void MitingManager::answer(PromterButton& button) {
    if (!promterItemRoot || promterItemRoot->children().empty()) return;
    PromterItem* item = firstUnanswered();
    // Marked before the comparison: a wrong answer uses the icon up too, and it cannot be tried
    // again.
    if (item) item->isChecked = true;
    // A press with no icon left to answer counts as wrong. It costs happiness, but the success bar
    // does not move, as only right answers count there.
    if (item && item->itemId == button.itemId) {
        play(trueAnswerSound);
        if (item->imageIcon) item->imageIcon->setColor(kIconRight);
        button.setSprite(true);
        score_->right();
        setHealth(score_->percent());
        setHappiness(happiness() + itemUnit);
    } else {
        play(falseAnswerSound);
        setHappiness(happiness() - itemUnit);
        button.showLoss(itemUnit);
        if (item && item->imageIcon) item->imageIcon->setColor(kIconWrong);
        button.setSprite(false);
    }
    // Looks at the next icon a second later, so a run of own-ideology icons is answered one after
    // another without the player.
    startRoutine(checkIdeologyEnum());
}

void MitingManager::endSetWhenAnswered() {
    // A late feedback (a press after the set's last icon) must not end the next set too.
    if (!promterButtonsState || !promterItemRoot || promterItemRoot->children().empty()) return;
    // The set stays open while icons are still to be released or one on the prompter is
    // unanswered.
    if (itemCounter < itemCountPerSet || firstUnanswered()) return;
    showPromterButtons(false);
}

engine::Routine MitingManager::checkIdeologyEnum() {
    co_await engine::WaitSeconds{1.0f};
    // The set may have closed during the wait, so the state is tested again.
    if (promterButtonsState) checkIdeology();
}

void MitingManager::checkIdeology() {
    PromterItem* item = firstUnanswered();
    if (!item) return;
    PromterButton* button = buttonAt(item->itemId);
    if (button && CurrentGame::hasPolitics("ideology", button->originalItemId)) button->onClick();
}

void MitingManager::hintButtonRefresh() {
    if (hintButton) hintButton->getComponent<engine::Button>()->interactable = true;
    if (hintButtonText) hintButtonText->setText(std::to_string(hintCost));
}

void MitingManager::onHintButtonClick() {
    PromterItem* item = firstUnanswered();
    PromterButton* button = item ? buttonAt(item->itemId) : nullptr;
    if (!button) return;
    engine::Handle<PromterButton> target(button);
    engine::Handle<MitingManager> self(this);
    // The price is taken inside the callback, with the handles checked first. It rises by one per
    // hint: three hints from a cost of 1 take 1 + 2 + 3 = 6.
    Stocks::checkBudget(hintCost, [self, target] {
        if (!self || !target) return;
        // Copied before the increase, so the budget and the analytics both get the price that was
        // charged.
        const int paid = self->hintCost;
        target->onClick();
        Stocks::setBudget(Stocks::budget() - paid);
        self->hintCost += 1;
        self->hintButtonRefresh();
        if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logMeetingHint(paid);
    });
}

void MitingManager::onPauseClick() {
    if (promterTransfom) promterTransfom->setActive(false);
    // The callback holds the panel's handle and not the manager, so it works on even if the
    // manager is gone.
    engine::Handle<engine::GameObject> panel = promterTransfom;
    SettingsDialog::show(SceneNames::kMap, [panel] {
        if (panel) panel->setActive(true);
    });
}

engine::Routine MitingManager::waitAndFinish(float seconds) {
    Music::playSelectedParty();
    co_await engine::WaitSeconds{seconds};
    setMitingValues();
}

void MitingManager::setMitingValues() {
    // The result must be settled once only, however often this is reached.
    if (finished_) return;
    finished_ = true;
    EventFinish::played(CampaignEvent::Meeting, health(), selectedLevel);
}

}  // namespace vorn
