/*
 * Holds a process-wide list of named callbacks that restore class-wide state, and runs them after
 * the world's own reset.
 */
#include "engine/core/reset_registry.h"

#include <utility>

#include "engine/core/world.h"

namespace engine {
namespace {

struct Entry {
    std::string holder;
    std::function<void()> reset;
};

// Filled during static initialisation, so it must exist before any registrant's initialiser.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

bool ResetRegistry::add(std::string holder, std::function<void()> reset) {
    entries().push_back({std::move(holder), std::move(reset)});
    return true;
}

void ResetRegistry::resetAll() {
    World::reset();
    // The loop walks the live list, so a callback must not call add: growing the vector would
    // invalidate the iteration.
    for (const Entry& entry : entries()) entry.reset();
}

std::vector<std::string> ResetRegistry::holders() {
    std::vector<std::string> out;
    for (const Entry& entry : entries()) out.push_back(entry.holder);
    return out;
}

}  // namespace engine
