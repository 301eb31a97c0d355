/*
 * Holds callbacks until their real-time due moment and runs them from a system in the frame loop's
 * update phase. A request adds an entry to one shared list; deliverDue takes out the entries that
 * are due and calls them. The first request also installs that system and a reset listener that
 * empties the list.
 */
#include "services/ads/ad_delivery.h"

#include <utility>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace services {

namespace {

struct Pending {
    double dueAt;
    std::function<void()> work;
};

std::vector<Pending>& pending() {
    static std::vector<Pending> list;
    return list;
}

void deliverDue() {
    const double now = engine::Time::realtimePrecise();
    // Work added while delivering waits for a later frame.
    std::vector<Pending> due;
    auto& list = pending();
    // Due entries leave the list before the first one runs, so a callback can call after() without
    // disturbing this loop. They run in the order they were added, not sorted by dueAt; callers
    // that queue two notifications in a row rely on that.
    for (auto it = list.begin(); it != list.end();) {
        if (it->dueAt <= now) {
            due.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& item : due) {
        // A std::exception from one callback is logged here so that the rest of the batch, already
        // taken off the list, still runs.
        try {
            item.work();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("ads: a network notification failed: ") + e.what());
        }
    }
}

void installOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::FrameLoop::addSystem(engine::FramePhase::Update, deliverDue);
    engine::World::addResetListener([] { pending().clear(); });
}

}  // namespace

void AdDelivery::after(float realSeconds, std::function<void()> work) {
    installOnce();
    // Never in the frame that asked, even with no delay.
    const double earliest = engine::Time::realtimePrecise() + 1e-6;
    // With the clock at 10.0 and a delay of 0.5 the entry is due at 10.500001, so a frame at 10.4
    // leaves it and one at 10.6 runs it.
    pending().push_back({earliest + static_cast<double>(realSeconds), std::move(work)});
}

int AdDelivery::pendingCount() { return static_cast<int>(pending().size()); }

}  // namespace services
