/*
 * Moves an app-event channel from uninitialised through initialising to initialised, and lets
 * events reach the sinks only in the last state. `init` does its second half in a post to the
 * main-thread queue and collects the callbacks that arrive meanwhile. A world reset returns the
 * channel to the start, and a generation number tells posts of the old world from those of the
 * new.
 */
#include "services/analytics/social_service.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/world.h"

namespace services {

namespace {

struct State {
    int generation = 0;
    bool initialized = false;
    bool initializing = false;
    std::vector<std::function<void()>> waiting;
    SinkList sinks;
};

State& state() {
    static State s;
    // A static initialiser runs once, so one listener is registered however often `state` is
    // called.
    static const bool resets = [] {
        // A new world starts the channel afresh; the sinks stay.
        engine::World::addResetListener([] {
            s.generation += 1;
            s.initialized = false;
            s.initializing = false;
            s.waiting.clear();
        });
        return true;
    }();
    (void)resets;
    return s;
}

void write(std::string name, std::optional<float> value, EventParams params) {
    state().sinks.write({std::move(name), std::move(params), value, std::chrono::system_clock::now()});
}

}  // namespace

bool SocialService::isInitialized() { return state().initialized; }

void SocialService::init(std::function<void()> done) {
    State& s = state();
    if (s.initialized) {
        // Posted, not called, so that a callback never runs inside `init`, whichever state the
        // channel is in.
        if (done) engine::MainThreadQueue::instance().post(std::move(done));
        return;
    }
    if (done) s.waiting.push_back(std::move(done));
    // The post already under way will run the callback just stored.
    if (s.initializing) return;
    s.initializing = true;
    const int generation = s.generation;
    engine::MainThreadQueue::instance().post([generation] {
        State& now = state();
        // A post made in generation 0 finds 1 after a world reset and does nothing; otherwise it
        // would mark the new world's channel initialised without an `init`.
        if (now.generation != generation) return;
        now.initializing = false;
        now.initialized = true;
        engine::Log::info("social: initialised");
        // Taken out after `initialized` is set, so a callback that calls `init` gets its own post
        // and does not touch the list being run.
        auto waiting = std::move(now.waiting);
        now.waiting.clear();
        for (auto& callback : waiting) callback();
    });
}

void SocialService::activateApp() {
    if (!isInitialized()) {
        engine::Log::warning("social: activateApp before initialisation ignored");
        return;
    }
    write("app_activated", std::nullopt, {});
}

bool SocialService::logAppEvent(std::string_view name, std::optional<float> valueToSum, EventParams params) {
    if (!isInitialized()) return false;
    write(std::string(name), valueToSum, std::move(params));
    return true;
}

void SocialService::addSink(std::shared_ptr<EventSink> sink) { state().sinks.add(std::move(sink)); }
void SocialService::removeSink(const std::shared_ptr<EventSink>& sink) { state().sinks.remove(sink); }

}  // namespace services
