// vorn-tool: operator and designer commands. Each command lives in its own file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/commands.h"

namespace {

struct Command {
    const char* name;
    const char* summary;
    // Gets the arguments after the command name; its result becomes the exit code. Null for help,
    // which main answers before it searches the table.
    int (*run)(const std::vector<std::string>& args);
};

const Command kCommands[] = {
    {"help", "list the commands", nullptr},
    {"content", "check the content, map and language documents", vorn::tools::runContent},
    {"geometry", "build the province meshes from SVG path data", vorn::tools::runGeometry},
    {"sim", "pass days of a new game headless and print the game document", vorn::tools::runSim},
    {"balance", "play whole periods headless and report win rates and votes per budget", vorn::tools::runBalance},
    {"envelope", "encrypt or decrypt a text with the cipher envelope", vorn::tools::runEnvelope},
    {"store", "list or read a data dir's secure store, decrypted", vorn::tools::runStore},
    {"move-to-postgres", "move a server's SQLite database into PostgreSQL, every row checked",
     vorn::tools::runMoveToPostgres},
};

void printUsage() {
    std::fprintf(stderr, "usage: vorn-tool COMMAND [ARGS...]\n\ncommands:\n");
    // The 17 columns hold the longest name, move-to-postgres with 16 characters, and one space.
    for (const auto& c : kCommands) std::fprintf(stderr, "  %-17s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
    // argc is tested first, so argv[1] is not read when no command was given. Asking for help
    // exits with 0; leaving the command out prints the same text but exits with 2, as an unknown
    // command does.
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
        printUsage();
        return argc < 2 ? 2 : 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : kCommands) {
        // Testing run keeps an entry without a function from being called.
        if (std::strcmp(argv[1], c.name) == 0 && c.run) return c.run(args);
    }
    std::fprintf(stderr, "vorn-tool: unknown command '%s'\n", argv[1]);
    printUsage();
    return 2;
}
