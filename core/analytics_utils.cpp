/*
 * Sends the game's named events to two channels, the analytics service and the social service. The
 * component's awake claims the current slot and activates the social side; start checks the
 * analytics dependencies and sets isReady once they are available. The log methods add readings of
 * the day, budget, gold or map selection to the caller's values and hand them to send. There each
 * channel has its own gate, and an event that comes before a gate opens is not kept for later.
 */
#include "core/analytics_utils.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/reset_registry.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/crash_reporter.h"
#include "services/analytics/social_service.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/stocks.h"

namespace vorn {

namespace {

using services::EventParams;

// An unset source gives a default selection, so events can be logged before a map has supplied
// one.
AnalyticsUtils::MapSelection selection(const AnalyticsUtils::MapSelectionSource& source) {
    return source ? source() : AnalyticsUtils::MapSelection{};
}

// The wallet's reading: the profile keeps gold as a decimal text, and a profile that has none
// yet holds the start gold.
int gold() { return Stocks::gold(); }
// Events that carry a period all read it here, so their values stay comparable.
int period() { return Calendar::electionPeriodYear(-1); }

}  // namespace

void AnalyticsUtils::awake() {
    // The first component keeps the slot; a second one leaves it as it is.
    if (!current()) setCurrent(this);
    services::CrashReporter::install();
    activateSocial();
    engine::Handle<AnalyticsUtils> self = this;
    pauseSubscription_ = engine::AppServices::current().onPause([self](bool paused) {
        // Activation is repeated at each return to the foreground, not just at start-up.
        if (!paused && self) self->activateSocial();
    });
}

void AnalyticsUtils::start() {
    engine::Handle<AnalyticsUtils> self = this;
    services::AnalyticsService::checkAndFixDependenciesAsync([self](services::DependencyStatus status) {
        // Answered on the service's worker thread; the rest happens on the main thread.
        engine::MainThreadQueue::instance().post([self, status] {
            // The handle is tested on the main thread, after the wait in the queue, because the
            // component may have been destroyed since the check began.
            if (!self) return;
            if (status != services::DependencyStatus::Available) {
                // Only the analytics channel is closed by this; the social one depends on its own
                // initialisation.
                isReady = false;
                engine::Log::error("Could not resolve all analytics dependencies: " +
                                   std::string(services::toString(status)));
                return;
            }
            isReady = true;
            // Push messaging is hooked up only once the dependencies are available. The token's
            // text is left out of the log.
            services::PushMessaging::onTokenReceived(
                [](const std::string&) { engine::Log::info("Received Registration Token"); });
            services::PushMessaging::onMessageReceived([](const services::PushMessaging::Message& message) {
                engine::Log::info("Received a new message from: " + message.from);
            });
        });
    });
}

void AnalyticsUtils::onDestroy() {
    pauseSubscription_.disconnect();
    // A component that never held the slot must not empty it for the one that does.
    if (current() == this) setCurrent(nullptr);
}

void AnalyticsUtils::activateSocial() {
    if (services::SocialService::isInitialized()) {
        services::SocialService::activateApp();
        return;
    }
    // The first activation has to wait for init to answer. It tests again because init can end
    // without success, and it captures nothing, so it does not need the component to be alive.
    services::SocialService::init([] {
        if (services::SocialService::isInitialized()) services::SocialService::activateApp();
    });
}

// The parameters are needed twice, so only the second call may move them; swapping the two lines
// would need the move swapped as well. socialValue reaches the social channel only.
void AnalyticsUtils::send(std::string_view event, EventParams params, std::optional<float> socialValue) {
    if (isReady) services::AnalyticsService::logEvent(event, params);
    if (services::SocialService::isInitialized()) services::SocialService::logAppEvent(event, socialValue, std::move(params));
}

void AnalyticsUtils::logSimpleEvent(std::string_view _event) { send(_event, {}); }

void AnalyticsUtils::logHowToPlayPageView(int _pageNo) {
    // The social channel takes the page as the event's value as well.
    send("how_to_play_page_view", {{"page", _pageNo}}, static_cast<float>(_pageNo));
}

// Names are copied into strings because a view is valid only as long as the caller's text.
void AnalyticsUtils::logStartGameParty(std::string_view _event, std::string_view _party) {
    send(_event, {{"party_name", std::string(_party)}});
}

void AnalyticsUtils::logStartGameLeader(std::string_view _event, std::string_view _leader) {
    send(_event, {{"leader_name", std::string(_leader)}});
}

void AnalyticsUtils::logMiniGameComplete(std::string_view _event, float _score) {
    // Read once, so city and level come from the same selection.
    const MapSelection map = selection(mapSelection());
    send(_event, {{"score", _score}, {"city", map.city}, {"level", map.level}});
}

void AnalyticsUtils::logBuildCityHQ() { send("city_build_il_merkezi", {{"city", selection(mapSelection()).city}}); }

void AnalyticsUtils::logCityBuilding(std::string_view _event, std::string_view _buiding) {
    send(_event, {{"building", std::string(_buiding)}, {"city", selection(mapSelection()).city}});
}

// Day, period and budget are read at the moment of the call: a caller that moves the day on first
// reports the new day.
void AnalyticsUtils::logDay(std::string_view _event) {
    send(_event, {{"current_day", Calendar::currentDay()}, {"period", period()}, {"budget", CurrentGame::budget()}});
}

// Only the rank is passed in. Party and leader come from the current game, so call this before
// another game replaces it.
void AnalyticsUtils::logElectionComplete(int _rank) {
    send("election_complete", {{"rank", _rank},
                               {"period", period()},
                               {"party", CurrentGame::partyShortName()},
                               {"leader", CurrentGame::leaderName()}});
}

void AnalyticsUtils::logBalconyComplete() {
    send("balkon_complete",
         {{"period", period()}, {"party", CurrentGame::partyShortName()}, {"leader", CurrentGame::leaderName()}});
}

// No limit is tested here; the caller decides when the budget is low enough to report.
void AnalyticsUtils::logBudgetUnder5(std::string_view _event, int _income) {
    send(_event, {{"budget", CurrentGame::budget()},
                  {"gold", gold()},
                  {"income", _income},
                  {"current_day", Calendar::currentDay()},
                  {"period", period()}});
}

// Budget and gold are today's readings, so whether they include the change depends on calling
// before or after it is made.
void AnalyticsUtils::logStockChanges(std::string_view _event, int _amount) {
    send(_event,
         {{"amount", _amount}, {"budget", CurrentGame::budget()}, {"gold", gold()}, {"current_day", Calendar::currentDay()}});
}

// The gold here is the caller's figure, not the wallet's reading that other events send.
void AnalyticsUtils::logContentEvent(std::string_view _event, std::string_view _var, int _gold) {
    send(_event, {{"var", std::string(_var)}, {"gold", _gold}});
}

void AnalyticsUtils::logConvertGoldToBudget(int _amount) {
    send("gold_to_budget", {{"amount", _amount}, {"budget", CurrentGame::budget()}, {"gold", gold()}});
}

void AnalyticsUtils::logAddFloor(int _count) { send("hq_add_floor", {{"count", _count}}); }

void AnalyticsUtils::logHQContentEvent(std::string_view _event, std::string_view _var) {
    send(_event, {{"var", std::string(_var)}});
}

void AnalyticsUtils::logSelectPolitics(const std::array<int, 3>& ideologies, const std::array<std::string, 3>& countries,
                                       const std::array<std::string, 3>& parties) {
    EventParams params;
    // Keys count from 1 while the arrays count from 0: index 0 becomes ideology_1, country_1 and
    // party_1, giving nine parameters in all.
    for (int i = 0; i < 3; ++i) params.push_back({"ideology_" + std::to_string(i + 1), ideologies[i]});
    for (int i = 0; i < 3; ++i) params.push_back({"country_" + std::to_string(i + 1), countries[i]});
    for (int i = 0; i < 3; ++i) params.push_back({"party_" + std::to_string(i + 1), parties[i]});
    send("select_politics", std::move(params));
}

void AnalyticsUtils::logMeetingHint(int _budget) { send("minigame_meeting_hint_click", {{"budget", _budget}}); }

// AdsManager passes the network's name as the sender, "kestrel" or "osprey".
void AnalyticsUtils::logInterstitialShown(std::string_view _sender) {
    send("interstitial_shown", {{"sender", std::string(_sender)}});
}

void AnalyticsUtils::logRewardedShown(std::string_view _sender) {
    send("rewarded_shown", {{"sender", std::string(_sender)}});
}

// A special video played for an ordinary rewarded request is also logged here, since the event
// follows the video and not the request.
void AnalyticsUtils::logSpecialRewardedShown(std::string_view _sender) {
    send("special_rewarded_shown", {{"sender", std::string(_sender)}});
}

// Properties go to the analytics service alone, and one set before isReady is dropped.
void AnalyticsUtils::sendProperty(std::string_view _propertyTag, std::string_view _property) {
    if (isReady) services::AnalyticsService::setUserProperty(_propertyTag, _property);
}

void AnalyticsUtils::sendCrashTestEvent() {
    // The content must switch this on, so a stray call in a normal game only leaves a warning.
    if (!ContentsData::commonParams().isTrue("throwErrorFromWatchAd")) {
        engine::Log::warning("crash test refused: \"throwErrorFromWatchAd\" is off");
        return;
    }
    // The log line and the non-fatal report have to come before the throw, which ends the
    // function. A caller that catches the exception would defeat the test.
    services::CrashReporter::setLogLevel(services::CrashLogLevel::Debug);
    services::CrashReporter::log("crash test: a test line before the test crash");
    services::CrashReporter::recordNonFatal("CrashTestNonFatal", "crash test: a test non-fatal report");
    throw services::CrashTestException("crash test: a test exception left uncaught");
}

namespace {
// Static state would otherwise carry over a reset. Afterwards analytics events are dropped until a
// new start has its dependencies confirmed.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("AnalyticsUtils", [] {
    AnalyticsUtils::isReady = false;
    AnalyticsUtils::setCurrent(nullptr);
    AnalyticsUtils::setMapSelectionSource(nullptr);
});
}  // namespace

}  // namespace vorn
