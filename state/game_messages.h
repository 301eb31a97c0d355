#pragma once
// The messages and questions the rules put to the player. The dialog framework installs
// the real dialogs through `setPresenter`; without one (headless tools) a message is logged
// and a question is answered OK, so a rule never waits on a dialog that cannot appear.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace vorn {

class GameMessages {
public:
    using Answer = std::function<void(bool)>;

    struct Presenter {
        // A message with OK: language key, its arguments, a title key ("" = none) and
        // whether the party logo is the title picture.
        std::function<void(const std::string&, const std::vector<std::string>&, const std::string&, bool)> show;
        std::function<void(const std::string&, Answer)> ask;
    };

    static void show(const std::string& key, const std::vector<std::string>& args, const std::string& title = {},
                     bool partyLogo = false) {
        if (presenter().show) {
            presenter().show(key, args, title, partyLogo);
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
    static void setPresenter(Presenter p) { presenter() = std::move(p); }

private:
    static Presenter& presenter() {
        static Presenter p;
        return p;
    }
};

}  // namespace vorn
