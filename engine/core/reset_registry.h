#pragma once
// Class-wide state that a new process would not have. Each holder registers, next to where
// the state is defined, how to drop it; tests call `resetAll` so no case inherits another's
// documents, hooks or flags, and no fixture has to know who holds what.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ResetRegistry {
public:
    // Meant for a namespace-scope initialiser:
    //   const bool kReset = engine::ResetRegistry::add("Lang", [] { Lang::setJson({}); });
    // Always true.
    static bool add(std::string holder, std::function<void()> reset);
    // The world first (destroy hooks may still read class-wide state), then every registered
    // reset in the order they were added. Registrations stay.
    static void resetAll();
    // Who registered, in order; for diagnostics and tests.
    static std::vector<std::string> holders();
};

}  // namespace engine
