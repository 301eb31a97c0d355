/*
 * Wires the rules to a recorder. SetUp installs callbacks in GameMessages and Stocks that append
 * to the vectors here, and a case reads those back after calling a rule. The callbacks capture the
 * fixture, so they must not outlive it; the reset in GameTest::TearDown drops the state that holds
 * them.
 */
#pragma once
// The game fixture with a new game of one party, its own seed, and every message or
// question the rules put recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cloud_save.h"
#include "base/secured_player_prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/rule_hooks.h"
#include "state/stocks.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {

class WalletTest : public GameTest {
protected:
    struct Message {
        std::string key;
        std::vector<std::string> args;
        std::string title;
        bool question = false;
    };
    std::vector<Message> messages;
    bool answer = false;        // what every question is answered
    std::vector<int> storeTabs;  // stores opened

    void SetUp() override {
        // Has to come first: it resets class-wide state and sets a seed of its own, which the next
        // line replaces.
        GameTest::SetUp();
        engine::Random::seed(11);
        CurrentGame::setJson(JsonNode::object());
        CurrentGame::setPartyShortName("AUP");
        // The result is not used. The map is first asked for here, once the seed and the party are
        // set.
        CurrentGame::Map();
        GameMessages::Presenter presenter;
        // The Closed callback is ignored, so code that waits for a message to close does not go
        // on.
        presenter.show = [this](const std::string& key, const std::vector<std::string>& args, const std::string& title,
                                bool, GameMessages::Closed) { messages.push_back({key, args, title, false}); };
        // The question is recorded before the reply runs, so anything the reply triggers is listed
        // after it. The reply comes within the call itself, so set the answer beforehand.
        presenter.ask = [this](const std::string& key, GameMessages::Answer reply) {
            messages.push_back({key, {}, {}, true});
            if (reply) reply(answer);
        };
        GameMessages::setPresenter(presenter);
        Stocks::setStoreOpener([this](int tab, bool) { storeTabs.push_back(tab); });
    }

    static JsonNode commonParams() { return ContentsData::commonParams(); }
    static JsonNode priced(int price, const char* currency) {
        JsonNode node = JsonNode::object();
        node.add("price", price);
        node.add("currency", currency);
        return node;
    }
    // Messages and questions together, in the order they were put.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(m.key);
        return out;
    }
};

}  // namespace vorn::test
