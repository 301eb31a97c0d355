/*
 * Reads the behaviour of the advertising networks from the engine settings and decides by chance
 * whether a load is filled. A snapshot starts from the struct's defaults, takes over what is
 * configured and is limited to usable ranges before the draw uses it.
 */
#include "services/ads/ad_settings.h"

#include <algorithm>
#include <random>
#include <string>

#include "engine/platform/settings.h"

namespace services {

AdStandInSettings AdStandInSettings::current(std::string_view network) {
    const engine::Settings& settings = engine::Settings::current();
    AdStandInSettings s;
    s.enabled = settings.getBool("ads.standIns", s.enabled);
    s.fillRate = settings.getFloat("ads.fillRate", s.fillRate);
    // The shared rate is the fallback: with 0.9 shared and 0.5 for osprey, osprey gets 0.5 and
    // kestrel 0.9.
    if (!network.empty()) s.fillRate = settings.getFloat("ads." + std::string(network) + ".fillRate", s.fillRate);
    s.fillRate = std::clamp(s.fillRate, 0.0f, 1.0f);
    s.initSeconds = std::max(0.0f, settings.getFloat("ads.initSeconds", s.initSeconds));
    s.loadSeconds = std::max(0.0f, settings.getFloat("ads.loadSeconds", s.loadSeconds));
    s.interstitialSeconds = std::max(0.0f, settings.getFloat("ads.interstitialSeconds", s.interstitialSeconds));
    s.rewardedSeconds = std::max(0.0f, settings.getFloat("ads.rewardedSeconds", s.rewardedSeconds));
    return s;
}

bool AdStandInSettings::drawFill() const {
    if (!enabled || fillRate <= 0.0f) return false;
    if (fillRate >= 1.0f) return true;
    // The fixed seed repeats the same sequence in each run. Both networks draw from it, so the
    // order of their requests decides who gets which number.
    static std::mt19937 generator(0x5eed);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator) < fillRate;
}

}  // namespace services
