/*
 * Runs the televised vote count from its opening to the return to the headquarters. A timer
 * routine asks `count` to reveal a growing share of the votes, then redraws the map colours and
 * the featured city's panel from it. A second routine moves the featured city along and is stopped
 * while the full map is shown. The timer and the finish button both end in completeCount, which
 * records the result; the next press leads through the score dialog to afterScore. Callbacks that
 * may fire late reach the component through a handle or `instance` and do nothing once it is gone.
 */
#include "election/election_process.h"

#include <algorithm>
#include <cstdio>

#include "campaign/map/map.h"
#include "campaign/map/map_camera.h"
#include "campaign/map/map_views.h"
#include "campaign/text_fit.h"
#include "core/analytics_utils.h"
#include "core/scene_transition.h"
#include "core/startup/vorn_rules.h"
#include "election/election_process_party_item.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "party/avatar/person.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/election_record.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/message_dialog.h"
#include "ui/score_dialog.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;

// The featured province stands out of the relief by this much.
constexpr float kFeaturedLift = 0.3f;
constexpr float kTickerHeight = 80.0f;
// Room after each ticker item, so one headline does not run into the next.
constexpr float kTickerGap = 60.0f;
// Seconds an item lives on after it has fully entered. At kTickerSpeed it travels another 2000
// canvas units in that time, so a bar wider than that would show it vanish.
constexpr float kTickerLifetime = 10.0f;
constexpr const char* kAnchorAnimator = "Animators/electionAnchor";

// The percent sign comes first: 12.5 gives "%12.50".
std::string percentText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%%%.2f", value);
    return text;
}

// Zero and negative times are refused along with missing ones. A tick time of 0 would keep
// processTime at 0, so the count would never end, and a total of 0 would be a divisor in
// countTick.
float readTime(const JsonNode& params, const char* key, float fallback) {
    // Before start-up brings the content there are no times to read: the defaults, quietly.
    if (!params.isObject()) return fallback;
    if (!params.HasField(key) || !params[key].isNumber() || params[key].n() <= 0.0f) {
        engine::Log::warning(std::string("ElectionProcess: commonParams has no positive ") + key + "; using " +
                             std::to_string(fallback));
        return fallback;
    }
    return params[key].n();
}

// A province without a leading party, or whose leader has no colour, gets the neutral grey.
engine::Color champColour(const JsonNode& champ) {
    return champ.HasField("color") && !champ["color"].str().empty() ? champ["color"].color() : MapViews::kGrey;
}

// Falls back to the key itself, so a party missing from the data still has something to print.
std::string partyName(const JsonNode& data, const std::string& party) {
    return data.HasField(party) && data[party].HasField("name") ? data[party]["name"].str() : party;
}

// Ticker items waiting to be destroyed, with the time they go.
struct Expiring {
    // A handle, because the item can be gone before its time comes; fixedUpdate checks it before
    // destroying.
    engine::Handle<GameObject> item;
    // On the clock of engine::Time::time(), in seconds.
    float at;
};
// One static list shared by every ElectionProcess, which is why onDestroy has to empty it: it
// outlives the component.
std::vector<Expiring>& expiring() {
    static std::vector<Expiring> items;
    return items;
}

}  // namespace

void ElectionProcess::awake() { instance = this; }

void ElectionProcess::onDestroy() {
    // Another process may have registered itself meanwhile; its entry must stay.
    if (instance.get() == this) instance = {};
    MapCamera::selectCity = nullptr;
    expiring().clear();
}

void ElectionProcess::readTimes() {
    const JsonNode params = ContentsData::json()["commonParams"];
    processEndTime = readTime(params, "electionProcessTotalTime", kDefaultTotalTime);
    cityChangeTime = readTime(params, "electionProcessCityChangeTime", kDefaultCityChangeTime);
    tickTime = readTime(params, "electionProcessTickTime", kDefaultTickTime);
}

// The order matters: the times are read before a routine waits on them, and the votes are loaded
// before they are prepared, revealed or shown. The map controller starts disabled because the
// studio view comes first; toMapView enables it.
void ElectionProcess::start() {
    if (GameObject* rig = cameraRig.get()) {
        if (auto* controller = rig->getComponent<MapCamera>()) controller->setEnabled(false);
    }
    readTimes();
    MapCamera::selectCity = [](const std::string& city) {
        if (ElectionProcess* process = instance.get()) process->selectCity(city);
    };
    spawnAnchors();
    count.load(CurrentGame::Map(), CurrentGame::parties());
    ElectionDay::state() = ElectionStates::PROCESS;
    // The election's id is saved before anything of the count is recorded.
    ElectionRecord::prepare();
    currentCityId = 0;
    addTickerItem();
    Lang::executeHierarchy(GameObject::find("Canvas", true), false);
    if (ElectionRecord::counted()) {
        // A count finished before the game was stopped: show its result, record nothing again.
        engine::Log::info("ElectionProcess: this election was already counted");
        count.prepareStartVotes(0.0f);
        // counted() is already true here, so completeCount shows the winner and shares but returns
        // before the record and the analytics call.
        completeCount();
    } else {
        count.prepareStartVotes(100.0f);
        tickRoutine = startRoutine(countTick());
    }
    // Started in both cases: the featured city keeps changing in the studio after the count has
    // ended too.
    cityChangeRoutine = startRoutine(cityChange());
}

// Takes a percentage from 0 to 100, while the image wants a fraction: 45 fills 0.45 of the bar and
// prints "%45.00".
void ElectionProcess::setChestRatio(float value) {
    chestRatio_ = value;
    if (engine::Image* bar = hudChestRatio.get()) bar->setFillAmount(value / 100.0f);
    if (engine::Text* text = hudChestText.get()) text->setText(percentText(value));
}

void ElectionProcess::setCityChestRatio(float value) {
    cityChestRatio_ = value;
    if (engine::Image* bar = hudCityChestRatio.get()) bar->setFillAmount(value / 100.0f);
    if (engine::Text* text = hudCityChestText.get()) text->setText(percentText(value));
}

// With the defaults of 20 s and 0.2 s the count takes 100 ticks, and tick 25 gives t = 0.25, a
// quarter of the boxes. A total that is no multiple of the tick ends on the first tick past it: 1
// s in ticks of 0.3 s ends at 1.2 s.
engine::Routine ElectionProcess::countTick() {
    int ticks = 0;
    while (true) {
        co_await engine::WaitSeconds{tickTime};
        ++ticks;
        // Counted in whole ticks, so a float sum never needs one tick more than the content says.
        processTime = static_cast<float>(ticks) * tickTime;
        // The margin of a thousandth of a tick absorbs rounding in the product, which could
        // otherwise land just below the end and cost an extra tick.
        if (processTime >= processEndTime - tickTime * 1e-3f) {
            // completeCount stops tickRoutine, which is this very routine, so nothing may follow
            // it here but the return.
            completeCount();
            co_return;
        }
        const float t = processTime / processEndTime;
        setChestRatio(t * 100.0f);
        count.reveal(t);
        refreshMap();
        // Strictly more than half: with the default times the title first changes on tick 51.
        // completeCount later replaces it with the winner.
        if (chestRatio_ > 50.0f) {
            if (engine::Text* title = bottomTitleText.get()) title->setText(Lang::text("BREAKING_NEWS"));
        }
    }
}

// Shows the current city first and advances after the wait, so a restart from toStudioView resumes
// with the city chosen on the map. With three cities the index runs 0, 1, 2, 0. A selectCity
// during the wait moves the index, and the rotation goes on from there.
engine::Routine ElectionProcess::cityChange() {
    while (!count.cities().empty()) {
        // Keeps a left-over index inside the list; the loop condition has already ruled out a
        // division by zero.
        currentCityId %= static_cast<int>(count.cities().size());
        Map::selectedCity = count.cities()[static_cast<std::size_t>(currentCityId)].key;
        showCity(Map::selectedCity);
        co_await engine::WaitSeconds{cityChangeTime};
        currentCityId = (currentCityId + 1) % static_cast<int>(count.cities().size());
    }
}

std::string ElectionProcess::featuredCity() const { return Map::selectedCity; }

// Matches provinces to counted cities by node name and leaves provinces without votes untouched.
// It runs on each tick, on a city selection and at the end of the count, so the lift and the panel
// follow the votes and the choice together.
void ElectionProcess::refreshMap() {
    GameObject* root = mapRoot.get();
    if (!root) return;
    const std::string featured = featuredCity();
    for (GameObject* node : root->children()) {
        const std::string key = node->name();
        if (!count.city(key)) continue;
        if (auto* renderer = node->getComponent<engine::MeshRenderer>()) {
            renderer->setColor(champColour(count.getChamp(key, true)));
        }
        // Local Y is the relief's height, since the map's root is turned by -90 degrees about x.
        // Every other province is sent back to 0, which lowers the one featured before.
        engine::Tweens::localMoveY(*node, key == featured ? kFeaturedLift : 0.0f, 0.5f);
    }
    showCity(featured);
}

// Rebuilds the whole list instead of updating lines, because the ranking can change between ticks.
// An unknown key leaves the panel as it was.
void ElectionProcess::showCity(const std::string& key) {
    const CountCity* city = count.city(key);
    if (!city) return;
    if (engine::Text* text = cityText.get()) setFittedText(*text, key, Theme::FontSize::title);
    // The record holds a fraction and the setter takes a percentage: 0.4 becomes 40. A city
    // without the field counts as unopened.
    setCityChestRatio(city->record.HasField("chestRatio") ? city->record["chestRatio"].n() * 100.0f : 0.0f);
    GameObject* list = partiesContent.get();
    if (!list) return;
    // Immediate, so the old lines are out of the layout before the new ones are added in the
    // ranking's order.
    for (GameObject* child : list->children()) child->destroyImmediate();
    const JsonNode data = count.parties()["data"];
    const JsonNode ranking = count.getVotes(key, true);
    for (auto it = ranking.begin(); it != ranking.end(); ++it) {
        const std::string party(it.key());
        ElectionProcessPartyItem::create(*list, party, data[party], (*it).n());
    }
}

void ElectionProcess::showNationalResults() {
    GameObject* list = nationalResults.get();
    if (!list) return;
    for (GameObject* child : list->children()) child->destroyImmediate();
    const JsonNode data = count.parties()["data"];
    const JsonNode ranking = count.getVotes("", false);
    for (auto it = ranking.begin(); it != ranking.end(); ++it) {
        const std::string party(it.key());
        // The lines are 480 wide here instead of 600, which leaves 120 for the share bar.
        ElectionProcessPartyItem::create(*list, party, data[party], (*it).n(), kNationalPanelWidth - 40);
    }
    list->setActive(true);
    if (GameObject* panel = nationalPanel.get()) {
        auto& rect = engine::UiFactory::rect(*panel);
        const float rows = static_cast<float>(ranking.count());
        // Each row adds its height of 64 and the 8 of spacing: five parties give 160 + 5 * 72 =
        // 520. The height is set from the base constant, not added to the present one, so a repeat
        // does not grow the panel again.
        rect.setSizeDelta({rect.sizeDelta().x, kNationalPanelHeight + rows * (ElectionProcessPartyItem::kHeight + 8)});
    }
}

// The index drives the rotation and the key drives featuredCity, so both must change together. A
// city outside the count is ignored.
void ElectionProcess::selectCity(const std::string& city) {
    const int index = count.cityIndex(city);
    if (index < 0) return;
    currentCityId = index;
    Map::selectedCity = city;
    refreshMap();
}

// Reached from the last tick, from the skip dialog and from start for a finished count; the flag
// lets the first call through and turns later ones away.
void ElectionProcess::completeCount() {
    if (openingChestsCompleted) return;
    // A later tick would reveal a partial count over the full one.
    tickRoutine.stop();
    // Must be read before record() below, or a fresh result could look like an old one.
    const bool recordedBefore = ElectionRecord::counted();
    winnerPartyName = count.winner();
    engine::Log::info("ElectionProcess: the count is complete; the winner is " + winnerPartyName);
    if (engine::Text* title = bottomTitleText.get()) {
        setFittedText(*title,
                      Lang::text("ELECTION_WINNER_BOTTOM_TEXT", {count.nationalShare(winnerPartyName), winnerPartyName}),
                      Theme::FontSize::large);
    }
    if (engine::Text* text = finishText.get()) text->setText(Lang::text("BACK"));
    setChestRatio(100.0f);
    count.reveal(1.0f);
    // Set after the winner is known, because the ticker switches to the winner's message on this
    // flag.
    openingChestsCompleted = true;
    refreshMap();
    showNationalResults();
    if (recordedBefore) return;
    ElectionRecord::record(winnerPartyName);
    if (AnalyticsUtils* analytics = VornRules::analytics) analytics->logElectionComplete(getRank());
}

int ElectionProcess::getRank() const { return count.getRank(CurrentGame::partyShortName()); }

// The button has two jobs. During the count it asks whether to skip to the end; afterwards it
// opens the score once. If the count ends by itself while the question is open, a late "yes" is
// harmless, as completeCount returns at its flag.
void ElectionProcess::onFinishClick() {
    if (!openingChestsCompleted) {
        MessageDialog::ask("SKIP_TO_END_OF_ELECTION", [](bool yes) {
            ElectionProcess* process = instance.get();
            if (yes && process) process->completeCount();
        });
        return;
    }
    if (scoreShown_) return;
    scoreShown_ = true;
    // The score dialog starts the next period as it opens.
    if (!ScoreDialog::show([](bool) {
            if (ElectionProcess* process = instance.get()) process->afterScore();
        })) {
        // Without a dialog nobody else would move the game on, so the period is advanced here
        // before leaving.
        CurrentGame::nextPeriod();
        afterScore();
    }
}

// The flag lets one report through, so the state is set and the scene loaded a single time.
void ElectionProcess::afterScore() {
    if (finishing_) return;
    finishing_ = true;
    // The check for an empty winner keeps a count without parties from matching an empty player
    // party name.
    const bool won = !winnerPartyName.empty() && winnerPartyName == CurrentGame::partyShortName();
    // Set before the load, so the headquarters finds the state in place when it opens.
    ElectionDay::state() = won ? ElectionStates::BALCONY : ElectionStates::NONE;
    SceneTransition::load(SceneNames::kHQ);
}

// Each anchor stays hidden until both the avatar and the animator have arrived, so no unposed
// figure is seen. These steps can finish after the scene has closed, hence the handles to the
// person and to this component, checked again in the inner callback.
void ElectionProcess::spawnAnchors() {
    const char* ids[] = {"anchorman", "anchorwoman"};
    for (int k = 0; k < 2; ++k) {
        GameObject* node = anchormanNodes[static_cast<std::size_t>(k)].get();
        if (!node) continue;
        Leader* person = Person::spawn(ids[k], node);
        if (!person) continue;
        person->showRenderers(false);
        engine::Handle<Leader> handle(person);
        (k == 0 ? anchorman : anchorwoman) = handle;
        engine::Handle<ElectionProcess> self(this);
        person->onAvatarReady([handle, self, k] {
            Leader* ready = handle.get();
            if (!ready) return;
            ready->setAnimator(kAnchorAnimator, [handle, self, k] {
                Leader* anchor = handle.get();
                ElectionProcess* process = self.get();
                if (!anchor || !process) return;
                anchor->showRenderers(true);
                // 0 for the anchorman on the left, 1 for the anchorwoman on the right.
                if (engine::Animator* animator = anchor->animator()) animator->setInteger("direction", k);
                process->startRoutine(process->anchorIdle(handle));
            });
        });
    }
}

engine::Routine ElectionProcess::anchorIdle(engine::Handle<Leader> person) {
    // The pointer is fetched anew after every wait, and the routine ends by itself once the anchor
    // is gone.
    while (Leader* anchor = person.get()) {
        if (engine::Animator* animator = anchor->animator()) {
            const int state = engine::Random::rangeInclusive(0, 3);
            animator->setInteger("state", state);
            // The stand-in controller knows one gesture; the other states are quiet talk.
            if (state == 3) animator->setTrigger("action");
        }
        co_await engine::WaitSeconds{static_cast<float>(engine::Random::rangeInclusive(4, 7))};
    }
}

// After the count it names the winner; during it, a random city with its opened boxes and two
// leading parties. The empty-list test must precede the random pick, which needs at least one
// city.
std::string ElectionProcess::tickerText() const {
    if (openingChestsCompleted) {
        return Lang::text("VOTE_COUNT_FINISHED_MESSAGE", {partyName(count.parties()["data"], winnerPartyName)});
    }
    if (count.cities().empty()) return Lang::text("VOTING_COMPLETED_MESSAGE");
    const auto& cities = count.cities();
    const CountCity& city = cities[static_cast<std::size_t>(engine::Random::rangeExclusive(0, static_cast<int>(cities.size())))];
    const JsonNode ranking = count.getVotes(city.key, true);
    const JsonNode data = count.parties()["data"];
    // A ranking with fewer than two parties fills the missing places with an empty name and a
    // share of 0.
    auto nameAt = [&](int k) { return k < ranking.count() ? partyName(data, std::string(ranking.keyAt(k))) : std::string(); };
    auto shareAt = [&](int k) { return k < ranking.count() ? ranking[k].n() : 0.0f; };
    const float opened = city.record.HasField("chestRatio") ? city.record["chestRatio"].n() * 100.0f : 0.0f;
    return Lang::text("ELECTION_PROCESS_BOTTOM_TEXT", {city.key, opened, nameAt(0), shareAt(0), nameAt(1), shareAt(1)});
}

// The width includes the gap, so the next item waits for it as well. Text of 540 units makes an
// item 600 wide that starts at x = 600, with its left edge on the bar's right edge, and is fully
// in after 3 s.
void ElectionProcess::addTickerItem() {
    GameObject* bar = bottomDetailBar.get();
    if (!bar) return;
    const bool first = !lastBottomDetailItem;
    GameObject* item = engine::UiFactory::text(*bar, "tickerItem", "", Theme::FontSize::body, Theme::lightText);
    auto* text = item->getComponent<engine::Text>();
    text->wrap = false;
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->setText(first ? Lang::text("VOTING_COMPLETED_MESSAGE") : tickerText());
    const float width = text->preferredWidth() + kTickerGap;
    // Anchored at the bar's right edge; it enters from there, right behind the previous one.
    engine::UiFactory::rect(*item).place({1, 0.5f}, {width, kTickerHeight}, {width, 0}, {1, 0.5f});
    lastBottomDetailItem = item;
}

void ElectionProcess::update() {
    engine::Camera* map = mapCamera.get();
    if (!map) return;
    // Runs 1, 2, 0: in the studio the map camera draws on the 0, while in the map view it stays
    // enabled on every frame.
    frame_ = (frame_ + 1) % kWallScreenFrames;
    map->setEnabled(mapState || frame_ == 0);
}

// Moves all items by the fixed step, which keeps the speed independent of the frame rate, then
// removes the expired ones and adds a new item when the newest has fully entered.
void ElectionProcess::fixedUpdate() {
    GameObject* bar = bottomDetailBar.get();
    if (!bar) return;
    const float step = kTickerSpeed * engine::Time::fixedDeltaTime();
    for (GameObject* item : bar->children()) {
        auto* rect = item->getComponent<engine::RectTransform>();
        if (rect) rect->setAnchoredPosition(rect->anchoredPosition() - engine::Vector2{step, 0});
    }
    auto& waiting = expiring();
    const float now = engine::Time::time();
    std::erase_if(waiting, [now](const Expiring& e) {
        if (e.at > now) return false;
        if (GameObject* item = e.item.get()) item->destroy();
        return true;
    });
    GameObject* newest = lastBottomDetailItem.get();
    auto* rect = newest ? newest->getComponent<engine::RectTransform>() : nullptr;
    // x is the item's right edge measured from the bar's right edge, so below 0 the text and its
    // gap are both inside.
    if (rect && rect->anchoredPosition().x < 0.0f) {
        // Must come before addTickerItem, which overwrites lastBottomDetailItem.
        waiting.push_back({lastBottomDetailItem, now + kTickerLifetime});
        addTickerItem();
    }
}

// The state flips first, because the arrival callbacks and update() go by it.
void ElectionProcess::onTvMapButtonClick() {
    mapState = !mapState;
    if (engine::Text* text = tvMapButtonText.get()) text->setText(Lang::text(mapState ? "MAP" : "TV"));
    if (engine::Image* image = tvMapButtonImage.get()) image->setColor(mapState ? Theme::ok : Theme::primary);
    if (mapState) {
        toMapView();
    } else {
        toStudioView();
    }
}

// The studio camera glides to tvViewNode, close to the wall screen, and on arrival the map camera
// takes over the whole picture. The city rotation stops at once, so the city the player picks
// stays featured.
void ElectionProcess::toMapView() {
    cityChangeRoutine.stop();
    engine::Camera* studio = tvCamera.get();
    GameObject* view = tvViewNode.get();
    engine::Handle<ElectionProcess> self(this);
    auto arrive = [self] {
        ElectionProcess* process = self.get();
        // The player may have toggled back during the one-second glide; the switch must then not
        // happen.
        if (!process || !process->mapState) return;
        if (engine::Camera* map = process->mapCamera.get()) {
            // Without a texture the camera draws to the screen, and depth 1 replaces the -1 used
            // for the wall screen.
            map->targetTexture = nullptr;
            map->depth = 1;
            map->fieldOfView = kMapViewFieldOfView;
            map->transform().setLocalPosition({0, 0, -70});
        }
        if (GameObject* rig = process->cameraRig.get()) {
            rig->transform().setPosition(kMapViewRig);
            if (auto* controller = rig->getComponent<MapCamera>()) controller->setEnabled(true);
        }
        if (GameObject* labels = process->mapLabels.get()) labels->setActive(true);
        if (engine::Camera* tv = process->tvCamera.get()) tv->gameObject().setActive(false);
    };
    if (!studio || !view) {
        arrive();
        return;
    }
    engine::Tweens::localRotate(studio->gameObject(), view->transform().localEulerAngles(), 1.0f);
    engine::Tweens::localMove(studio->gameObject(), view->transform().localPosition(), 1.0f).onComplete(arrive);
}

// The reverse of toMapView: the studio camera comes on first, still close to the wall screen, the
// map returns to its texture, and the glide back to mapViewNode shows the whole set. The city
// rotation resumes on arrival.
void ElectionProcess::toStudioView() {
    if (engine::Camera* tv = tvCamera.get()) tv->gameObject().setActive(true);
    if (GameObject* labels = mapLabels.get()) labels->setActive(false);
    if (engine::Camera* map = mapCamera.get()) {
        engine::Tweens::localMove(map->gameObject(), {0, 0, -70}, 0.3f);
        map->targetTexture = tvPanelRTT;
        map->depth = -1;
        map->fieldOfView = kWallScreenFieldOfView;
    }
    if (GameObject* rig = cameraRig.get()) {
        engine::Tweens::localMove(*rig, {0, 0, 0}, 0.3f);
        if (auto* controller = rig->getComponent<MapCamera>()) controller->setEnabled(false);
    }
    engine::Camera* studio = tvCamera.get();
    GameObject* view = mapViewNode.get();
    engine::Handle<ElectionProcess> self(this);
    auto arrive = [self] {
        ElectionProcess* process = self.get();
        if (!process || process->mapState) return;
        // Quick toggling can let two arrivals find the studio view active; stopping first leaves a
        // single rotation running.
        process->cityChangeRoutine.stop();
        process->cityChangeRoutine = process->startRoutine(process->cityChange());
    };
    if (!studio || !view) {
        arrive();
        return;
    }
    engine::Tweens::localRotate(studio->gameObject(), view->transform().localEulerAngles(), 1.0f);
    engine::Tweens::localMove(studio->gameObject(), view->transform().localPosition(), 1.0f).onComplete(arrive);
}

}  // namespace vorn
