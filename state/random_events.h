#pragma once
// The daily chance of a random event after a passed day. The random-event dialog installs
// its draw through `setCheck`; until then no event comes.
#include <functional>
#include <utility>

namespace vorn {

class RandomEvents {
public:
    static void check() {
        if (checkHandler()) checkHandler()();
    }
    static void setCheck(std::function<void()> handler) { checkHandler() = std::move(handler); }

private:
    static std::function<void()>& checkHandler() {
        static std::function<void()> handler;
        return handler;
    }
};

}  // namespace vorn
