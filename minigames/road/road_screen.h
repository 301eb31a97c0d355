#pragma once
// The road screens "Road1" to "Road5": one road layout each, the bus, the traffic, the
// city-limit sign and the driving controls, on the screen frame.
namespace vorn {

class RoadScreen {
public:
    static void registerScene();
    static void build(int roadNumber);
};

}  // namespace vorn
