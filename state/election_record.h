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
};

}  // namespace vorn
