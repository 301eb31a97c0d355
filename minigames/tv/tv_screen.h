#pragma once
// The debate screen ("TV"): the studio with the leader at his lectern, the anchorwoman, four
// journalists at their desks and a studio audience; the support and show-time gauges, the
// six answer buttons, the bubbles' layer, the channel splash and the end banner.
namespace vorn {

class TvScreen {
public:
    static void registerScene();
    static void build();
};

}  // namespace vorn
