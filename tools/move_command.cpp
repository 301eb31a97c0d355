// move-to-postgres SQLITE_FILE CONNINFO [--check-only]: moves a community's server database
// from its SQLite file into an empty PostgreSQL database (with the servers stopped), then
// reads every row of both back and compares them. --check-only compares without copying.
// Exit 0 when every row matches, 1 when the move was refused or a row differs, 2 for usage.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "server/postgres_connection.h"
#include "server/postgres_storage.h"
#include "server/sqlite_connection.h"
#include "server/sqlite_storage.h"
#include "tools/commands.h"
#include "tools/store_move.h"

namespace vorn::tools {

int runMoveToPostgres(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    bool checkOnly = false;
    for (const auto& arg : args) {
        if (arg == "--check-only") checkOnly = true;
        else positional.push_back(arg);
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: vorn-tool move-to-postgres SQLITE_FILE CONNINFO [--check-only]\n");
        return 2;
    }
    const std::string& file = positional[0];
    const std::string& conninfo = positional[1];
    try {
        // Both brought to this version's schema first, as the server would on start.
        { server::SqliteStorage upgrade(file); }
        { server::PostgresStorage upgrade(conninfo, 1); }
        server::SqliteConnection from(file);
        server::PgConnection to(conninfo);
        if (!checkOnly) {
            for (const TableCount& count : copySqliteToPostgres(from, to))
                std::printf("copied %-18s %lld rows\n", count.table.c_str(),
                            static_cast<long long>(count.rows));
        }
        auto differences = compareStores(from, to);
        for (const auto& line : differences) std::fprintf(stderr, "differs: %s\n", line.c_str());
        if (!differences.empty()) {
            std::fprintf(stderr, "vorn-tool move-to-postgres: the databases differ\n");
            return 1;
        }
        std::printf("every row checked: the PostgreSQL database holds what %s holds\n", file.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorn-tool move-to-postgres: %s\n", e.what());
        return 1;
    }
}

}  // namespace vorn::tools
