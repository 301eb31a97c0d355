// vorn-tool sim: a new game for a party, run headless for some days without player actions,
// through the same day cycle as the game: rival visits, building drift, income and salaries.
#include <cstdio>
#include <string>

#include "engine/core/random.h"
#include "state/current_game.h"
#include "tools/commands.h"
#include "tools/rules_session.h"

namespace vorn::tools {

namespace {

struct SimOptions {
    std::string party;
    std::string leader;
    // Stays -1 when --days is not given, which parseOptions refuses at its end.
    int days = -1;
    unsigned seed = 1;
    std::string contentDir = "content";
    bool summary = false;
};

int usage() {
    std::fprintf(stderr,
                 "usage: vorn-tool sim --party TAG [--leader TAG] --days N [--seed S] [--content DIR] [--summary]\n"
                 "  starts a new game for the party and passes N days without player actions;\n"
                 "  prints the final game document as JSON on stdout, and with --summary the\n"
                 "  national votes of every day as a table on stderr\n");
    return 2;
}

// Reads flags from left to right; a repeated flag overwrites its earlier value. An unknown flag, a
// missing value or a number out of range returns false, and runSim then prints the usage.
bool parseOptions(const std::vector<std::string>& args, SimOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--summary") {
            options.summary = true;
            continue;
        }
        if (i + 1 >= args.size()) return false;
        const std::string& value = args[++i];
        long long number = 0;
        if (flag == "--party") {
            options.party = value;
        } else if (flag == "--leader") {
            options.leader = value;
        } else if (flag == "--content") {
            options.contentDir = value;
        } else if (flag == "--days" && parseWholeNumber(value, number) && number > 0 && number < 100000) {
            // The upper bound only keeps the cast to int exact. The real limit is the length of
            // the period, which runSim checks once the content is read.
            options.days = static_cast<int>(number);
        } else if (flag == "--seed" && parseWholeNumber(value, number) && number >= 0 && number <= 0xFFFFFFFFLL) {
            // 0xFFFFFFFF is 4294967295, the largest 32-bit unsigned value; 4294967296 fails the
            // condition and ends in the refusal below.
            options.seed = static_cast<unsigned>(number);
        } else {
            return false;
        }
    }
    return !options.party.empty() && options.days > 0;
}

// Shares its widths with printRow, 5 for the day and 8 for each party, so the columns line up;
// change both together.
void printHeader(const JsonNode& votes) {
    std::fprintf(stderr, "%5s", "day");
    for (const auto& party : votes.keys()) std::fprintf(stderr, " %8s", party.c_str());
    std::fprintf(stderr, "\n");
}

void printRow(int day, const JsonNode& votes) {
    std::fprintf(stderr, "%5d", day);
    for (const JsonNode& share : votes) std::fprintf(stderr, " %8.2f", share.n());
    std::fprintf(stderr, "\n");
}

}  // namespace

int runSim(const std::vector<std::string>& args) {
    SimOptions options;
    if (!parseOptions(args, options)) return usage();

    RulesDocuments documents;
    // Unreadable documents exit with 1, arguments that do not fit with 2.
    if (!readRulesDocuments(options.contentDir, "sim", documents)) return 1;
    installRulesDocuments(documents);
    // Seeded before the game is started, so that draws made while it is set up follow the chosen
    // seed too.
    engine::Random::seed(options.seed);
    const JsonNode content = documents.content;

    const int totalDays = content["commonParams"]["totalDays"].i();
    if (options.days > totalDays) {
        std::fprintf(stderr, "vorn-tool sim: --days %d is more than the %d days of a period\n", options.days, totalDays);
        return 2;
    }
    const JsonNode party = content["parties"][options.party];
    // Only a warning: the run goes on, and startHeadlessGame uses the tag as the party's name.
    if (!party.exists()) std::fprintf(stderr, "vorn-tool sim: %s is not a content party; playing it as a self-made one\n", options.party.c_str());

    startHeadlessGame(options.party, options.leader);

    const JsonNode national = CurrentGame::parties()["votes"];
    if (options.summary) {
        // Row 0 shows the votes before any day has passed, so N days give N + 1 rows.
        printHeader(national);
        printRow(0, national);
    }
    for (int day = 1; day <= options.days; ++day) {
        CurrentGame::nextDay();
        if (options.summary) printRow(day, national);
    }
    // The document is this command's only output on stdout; table and messages go to stderr, so
    // the JSON can be piped on by itself.
    std::printf("%s\n", CurrentGame::json().dump(2).c_str());
    return 0;
}

}  // namespace vorn::tools
