#pragma once
// What the game asks of the device: pause and resume notifications, its own version
// text, the device language, network reachability and opening an address in the
// system browser. Main thread only. The game reaches the process-wide instance
// through `current()`; tests build their own or override its answers.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device_language.h"

namespace engine {

enum class Reachability { NotReachable, ViaLocalAreaNetwork, ViaCarrierDataNetwork };

class AppServices;

// Keeps a pause subscription alive; destroying or resetting it unsubscribes.
class PauseSubscription {
public:
    PauseSubscription() = default;
    ~PauseSubscription();
    PauseSubscription(PauseSubscription&& other) noexcept;
    PauseSubscription& operator=(PauseSubscription&& other) noexcept;
    PauseSubscription(const PauseSubscription&) = delete;
    PauseSubscription& operator=(const PauseSubscription&) = delete;

    void disconnect();
    bool connected() const;

private:
    friend class AppServices;
    struct Registry;
    PauseSubscription(std::weak_ptr<Registry> registry, int id) : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<Registry> registry_;
    int id_ = 0;
};

class AppServices {
public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    static AppServices& current();

    // Pause: `true` when the app goes to the background, `false` when it comes back.
    using PauseHandler = std::function<void(bool paused)>;
    [[nodiscard]] PauseSubscription onPause(PauseHandler handler);
    // Called by the app's event loop; every live subscriber hears it, in subscription order.
    void notifyPause(bool paused);
    bool paused() const { return paused_; }

    const std::string& versionText() const { return version_; }
    void setVersionText(std::string version) { version_ = std::move(version); }

    // From the locale environment unless overridden.
    DeviceLanguage deviceLanguage() const;
    void setDeviceLanguageOverride(std::optional<DeviceLanguage> language) { language_ = std::move(language); }

    // Unless overridden: reachable through the local network when a non-loopback
    // interface is up, else not reachable.
    Reachability reachability() const;
    bool isReachable() const { return reachability() != Reachability::NotReachable; }
    void setReachabilityOverride(std::optional<Reachability> state) { reachability_ = state; }

    // Opens an http, https or mailto address; other addresses are refused (false).
    // With an open hook set the address is handed to it instead of the browser.
    bool openUrl(std::string_view address);
    using OpenUrlHook = std::function<void(const std::string& address)>;
    void setOpenUrlHook(OpenUrlHook hook) { openUrlHook_ = std::move(hook); }

private:
    std::shared_ptr<PauseSubscription::Registry> registry_;
    bool paused_ = false;
    std::string version_;
    std::optional<DeviceLanguage> language_;
    std::optional<Reachability> reachability_;
    OpenUrlHook openUrlHook_;
};

}  // namespace engine
