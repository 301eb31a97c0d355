#pragma once
// The scene "City": the selected province's town square with its building slots and the
// party office, seen by the city camera, on the screen frame.
namespace vorn {

class CityScreen {
public:
    static void registerScene();
    static void build();
};

}  // namespace vorn
