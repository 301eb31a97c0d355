#pragma once
// How the stand-in advertising networks behave, from the deployment settings:
//   "ads.standIns"            false switches both networks off: no advert ever loads
//   "ads.fillRate"            share of load requests that get an advert (0 to 1); a network
//                             may have its own ("ads.kestrel.fillRate", "ads.osprey.fillRate")
//   "ads.initSeconds"         delay before a network reports that it is ready
//   "ads.loadSeconds"         delay before a load succeeds or fails
//   "ads.interstitialSeconds" countdown before an interstitial can be closed
//   "ads.rewardedSeconds"     length of a rewarded video
// Read at each use, so a changed setting applies to the next request.
#include <string_view>

namespace services {

struct AdStandInSettings {
    bool enabled = true;
    float fillRate = 0.9f;
    float initSeconds = 1.0f;
    float loadSeconds = 0.5f;
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 15.0f;

    // With the fill rate of that network when it has its own.
    static AdStandInSettings current(std::string_view network = {});
    // Whether one load request gets an advert. Uses a generator of its own, so advert fills
    // never shift the game's random sequence.
    bool drawFill() const;
};

}  // namespace services
