/*
 * Answers questions about language and network reach, opens addresses and tells subscribers about
 * pauses, through one shared instance. An override or hook, when set, comes before the system's
 * own answer. The service shares ownership of the handler registry while subscriptions refer to it
 * weakly, so a subscription may outlive the service.
 */
#include "engine/platform/app_services.h"

#include "engine/core/reset_registry.h"
#include "engine/platform/network_interfaces.h"
#include "engine/platform/url_launcher.h"

namespace engine {

struct PauseSubscription::Registry {
    // Ids start at 1, so the 0 left in a disconnected subscription matches no handler.
    int nextId = 1;
    std::map<int, std::shared_ptr<AppServices::PauseHandler>> handlers;
};

PauseSubscription::~PauseSubscription() { disconnect(); }

PauseSubscription::PauseSubscription(PauseSubscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(other.id_) {
    other.registry_.reset();
    other.id_ = 0;
}

PauseSubscription& PauseSubscription::operator=(PauseSubscription&& other) noexcept {
    if (this != &other) {
        // Without this the old handler would stay registered with no subscription left to remove
        // it.
        disconnect();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        other.registry_.reset();
        other.id_ = 0;
    }
    return *this;
}

void PauseSubscription::disconnect() {
    if (auto registry = registry_.lock()) registry->handlers.erase(id_);
    registry_.reset();
    id_ = 0;
}

bool PauseSubscription::connected() const {
    auto registry = registry_.lock();
    return registry && registry->handlers.count(id_) > 0;
}

AppServices::AppServices() : registry_(std::make_shared<PauseSubscription::Registry>()), version_(VORN_VERSION_TEXT) {}

AppServices::~AppServices() = default;

AppServices& AppServices::current() {
    static AppServices services;
    return services;
}

PauseSubscription AppServices::onPause(PauseHandler handler) {
    const int id = registry_->nextId++;
    registry_->handlers.emplace(id, std::make_shared<PauseHandler>(std::move(handler)));
    // The caller must keep the result: its destructor removes the handler, so discarding it
    // unsubscribes at once.
    return PauseSubscription(registry_, id);
}

void AppServices::notifyPause(bool paused) {
    paused_ = paused;
    // A handler may subscribe or unsubscribe others; walk a snapshot, skipping the removed.
    const auto snapshot = registry_->handlers;
    // Runs in order of subscription. If handler 1 removes 2, then 1 and 3 run; one added meanwhile
    // waits for the next notification. The snapshot's shared pointers keep a handler alive even if
    // it unsubscribes itself while running.
    for (const auto& [id, handler] : snapshot)
        if (registry_->handlers.count(id)) (*handler)(paused);
}

DeviceLanguage AppServices::deviceLanguage() const {
    if (language_) return *language_;
    return languageFromEnvironment();
}

Reachability AppServices::reachability() const {
    if (reachability_) return *reachability_;
    return hasActiveExternalInterface() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

bool AppServices::openUrl(std::string_view address) {
    // An address that fails the check bypasses the hook and goes to launchInBrowser, whose result
    // is returned.
    if (openUrlHook_ && isOpenableAddress(address)) {
        openUrlHook_(std::string(address));
        return true;
    }
    return launchInBrowser(address);
}

namespace {
// Exists for its initializer, which registers the reset during static initialization. The reset
// leaves pause handlers and the paused state alone.
[[maybe_unused]] const bool kReset = ResetRegistry::add("AppServices", [] {
    AppServices& services = AppServices::current();
    services.setReachabilityOverride(std::nullopt);
    services.setDeviceLanguageOverride(std::nullopt);
    services.setOpenUrlHook(nullptr);
});
}  // namespace

}  // namespace engine
