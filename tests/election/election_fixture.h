#pragma once
// The count screen on a fresh game whose last day has passed, headless, with the
// headquarters it returns to and the election-day overlay as the game installs them. Count
// times are short and whole so ticks land on known frames.
#include <string>

#include "election/election_process.h"
#include "tests/support/screen_fixture.h"

namespace vorn::test {

class ElectionTest : public ScreenTest {
protected:
    static constexpr float kTotal = 20.0f;
    static constexpr float kTick = 1.0f;
    static constexpr float kCityChange = 5.0f;

    void SetUp() override;
    // The days run out as the day cycle leaves them.
    static void lastDayPassed();
    static void loadCount();
    static ElectionProcess& process() { return *ElectionProcess::instance; }
    // Makes `party` the national leader by the true votes, with a clear lead.
    static void makeWinner(const std::string& party);
    static int electionsWon(const std::string& party);
};

}  // namespace vorn::test
