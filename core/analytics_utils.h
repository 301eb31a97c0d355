#pragma once
// The one component that reports what players do, to the analytics service and to the social
// network's app-event channel. Each operation sends one event with named parameters, in
// order, to the analytics service when `isReady` and to the social channel when that is
// initialised; a service that is not ready simply misses the event. Context parameters
// (city, day, budget, ...) are read when the event is sent.
//
// Created once on the start-up object; `current()` is that component (or none, and then
// reporting does nothing).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/platform/app_services.h"
#include "services/analytics/analytics_event.h"
#include "state/rule_hooks.h"

namespace vorn {

class AnalyticsUtils : public engine::Component, public RuleReports {
public:
    // The analytics service confirmed that it can be used.
    static inline bool isReady = false;

    static AnalyticsUtils* current() { return slot(); }
    static void setCurrent(AnalyticsUtils* analytics) { slot() = analytics; }

    // The city selected on the national map and its drive level; the map screen installs it.
    struct MapSelection {
        std::string city;
        int level = 0;
    };
    using MapSelectionSource = std::function<MapSelection()>;
    static void setMapSelectionSource(MapSelectionSource source) { mapSelection() = std::move(source); }

    void logSimpleEvent(std::string_view _event) override;
    void logHowToPlayPageView(int _pageNo);
    void logStartGameParty(std::string_view _event, std::string_view _party);
    void logStartGameLeader(std::string_view _event, std::string_view _leader);
    void logMiniGameComplete(std::string_view _event, float _score);
    void logBuildCityHQ();
    void logCityBuilding(std::string_view _event, std::string_view _buiding);
    // The rules' reports are virtual, so a test can watch what the day cycle reports.
    void logDay(std::string_view _event) override;
    void logElectionComplete(int _rank);
    void logBalconyComplete();
    // `_income` is the day's salary bill.
    void logBudgetUnder5(std::string_view _event, int _income) override;
    void logStockChanges(std::string_view _event, int _amount) override;
    void logContentEvent(std::string_view _event, std::string_view _var, int _gold);
    void logConvertGoldToBudget(int _amount) override;
    void logAddFloor(int _count);
    void logHQContentEvent(std::string_view _event, std::string_view _var);
    void logSelectPolitics(const std::array<int, 3>& ideologies, const std::array<std::string, 3>& countries,
                           const std::array<std::string, 3>& parties);
    void logMeetingHint(int _budget);
    void logInterstitialShown(std::string_view _sender);
    void logRewardedShown(std::string_view _sender);
    void logSpecialRewardedShown(std::string_view _sender);
    // A user property of the analytics service, only when it is ready.
    void sendProperty(std::string_view _propertyTag, std::string_view _property);
    // The crash-report test: only while the content's "commonParams"."throwErrorFromWatchAd"
    // is on. Raises services::CrashTestException and leaves it uncaught.
    void sendCrashTestEvent();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void send(std::string_view event, services::EventParams params, std::optional<float> socialValue = std::nullopt);
    void activateSocial();

    engine::PauseSubscription pauseSubscription_;

    static AnalyticsUtils*& slot() {
        static AnalyticsUtils* analytics = nullptr;
        return analytics;
    }
    static MapSelectionSource& mapSelection() {
        static MapSelectionSource source;
        return source;
    }
};

}  // namespace vorn
