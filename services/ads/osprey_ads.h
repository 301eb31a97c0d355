#pragma once
// The stand-in of the second advertising network ("osprey"): one app id, named placements
// that the network fills by itself, and listeners that hear every notification. A placement
// starts loading when the network is ready and again after each showing; when a load came
// back empty, the next `isReady` or `show` asks again. Listeners hear on the main thread.
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/ad_overlay.h"

namespace services::osprey {

enum class FinishState { Completed, Skipped, Failed };

class Listener {
public:
    virtual ~Listener() = default;
    virtual void onOspreyReady(const std::string& placementId) = 0;
    virtual void onOspreyStart(const std::string& placementId) = 0;
    virtual void onOspreyFinish(const std::string& placementId, FinishState state) = 0;
    virtual void onOspreyError(const std::string& message) = 0;
};

struct Placement {
    std::string id;
    AdFormat format = AdFormat::Interstitial;
};

class Ads {
public:
    // A listener stays registered until removed; remove it before it is destroyed.
    static void addListener(Listener* listener);
    static void removeListener(Listener* listener);

    // The placements are the network's own configuration for this app id.
    static void initialize(std::string_view appId, std::vector<Placement> placements);
    static bool isInitialized();
    static bool isReady(std::string_view placementId);
    // A placement that is not ready finishes at once as Failed.
    static void show(std::string_view placementId);
};

}  // namespace services::osprey
