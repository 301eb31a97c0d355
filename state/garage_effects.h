#pragma once
// What the fitted bus parts add to a campaign: the engine speeds the road trip, the music
// system adds to a visit's votes; the police escorts clear the road. Read from the game document's "HQ"."garage"."bus"."slots".
namespace vorn {

class GarageEffects {
public:
    // 1.1 for "bus.engine2", 1.2 for "bus.engine3", else 1.
    static float busEngineEffect();
    // 1.02 for "bus.music2", 1.04 for "bus.music3", else 1.
    static float busMusicSystemEffect();

    // The convoy the garage holds: "HQ"."garage".<part>."count", created as 0 when missing.
    static int busCount();
    static int policeCount();
    static int guardsCount();
    // One police escort fewer (never below none).
    static void usePolice();
};

}  // namespace vorn
