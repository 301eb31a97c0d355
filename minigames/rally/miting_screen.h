#pragma once
// The rally screen ("Meeting"): the city square with the convoy, the crowd and the leader on
// the first bus, the teleprompter, the answer row, the success bar, the hint and pause buttons.
namespace vorn {

class MitingScreen {
public:
    static void registerScene();
    static void build();
};

}  // namespace vorn
