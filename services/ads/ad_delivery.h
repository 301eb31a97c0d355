#pragma once
// How the stand-in networks answer: on the main thread, on a later frame, after a delay of
// real time (a network takes a while whether or not the game is paused). Pending answers
// are dropped when the world is reset.
#include <functional>

namespace services {

class AdDelivery {
public:
    static void after(float realSeconds, std::function<void()> work);
    static int pendingCount();
};

}  // namespace services
