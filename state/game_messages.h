#pragma once
// The messages, questions and the busy indicator the rules and start-up put to the player.
// The dialog framework installs the real dialogs through `setPresenter`; without one
// (headless tools) a message is logged and its close action skipped (a retry offered on close
// would only loop), a question is answered OK, so nothing waits on a dialog that cannot appear.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"

namespace vorn {

class GameMessages {
public:
    using Answer = std::function<void(bool)>;
    using Closed = std::function<void()>;

    struct Presenter {
        // A message with OK: language key, its arguments, a title key ("" = none), whether
        // the party logo is the title picture, and what runs once it is closed.
        std::function<void(const std::string&, const std::vector<std::string>&, const std::string&, bool, Closed)> show;
        std::function<void(const std::string&, Answer)> ask;
        // The busy indicator on (true) or off.
        std::function<void(bool)> busy;
    };

    static void show(const std::string& key, const std::vector<std::string>& args, const std::string& title = {},
                     bool partyLogo = false, Closed onClose = {}) {
        if (presenter().show) {
            presenter().show(key, args, title, partyLogo, std::move(onClose));
        } else {
            engine::Log::info("message: " + key);
        }
    }
    static void ask(const std::string& key, Answer answer) {
        if (presenter().ask) {
            presenter().ask(key, std::move(answer));
        } else if (answer) {
            answer(true);
        }
    }
    static void setBusy(bool shown) {
        if (presenter().busy) presenter().busy(shown);
    }
    static void setPresenter(Presenter p) { presenter() = std::move(p); }

private:
    static Presenter& presenter() {
        static Presenter p;
        return p;
    }
};

inline const bool gameMessagesResetRegistered =
    engine::ResetRegistry::add("GameMessages", [] { GameMessages::setPresenter({}); });

}  // namespace vorn
