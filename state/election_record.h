#pragma once
// What a finished count leaves behind: the ruler flag, the profile's record of a win and the
// result in the game document. A process stopped during or after the count never records the
// same election twice and never loses a recorded one: the game's election carries an id that
// is saved before the count changes anything, and the profile keeps the ids it has counted in
// the same document as its wins.
#include <string>
#include <string_view>

namespace vorn {

class ElectionRecord {
public:
    // The id of the running period's election, made and saved on the first call.
    static std::string prepare();
    // The game document holds the running period's result.
    static bool counted();
    // The winner's short name of the running period's result, or empty.
    static std::string winner();
    // Settles the count once per period: `iAmTheRuler`, the profile's win (once per id), the
    // result, a new survey and a save. Later calls in the same period change nothing.
    static void record(std::string_view winnerParty);

    // A won count owes the balcony until it has run: a game stopped after the next period
    // began and before the balcony ended gets it when the headquarters opens again.
    // Sets `ElectionDay::state` to BALCONY when the last period's win still owes it.
    static void restoreBalcony();
    // The balcony has run; saved.
    static void balconyDone();
};

}  // namespace vorn
