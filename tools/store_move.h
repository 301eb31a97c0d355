#pragma once
// Moving a community's server database from its SQLite file into PostgreSQL: every table copied
// row for row (numbers kept, so installs keep their user numbers), then every row of both read
// back in key order and compared.
#include <cstdint>
#include <string>
#include <vector>

namespace vorn::server {
class PgConnection;
class SqliteConnection;
}  // namespace vorn::server

namespace vorn::tools {

struct TableCount {
    std::string table;
    std::int64_t rows = 0;
};

// Copies every table in one transaction into a database that holds no users yet; throws
// std::runtime_error (nothing kept) when it holds some or a row is refused.
std::vector<TableCount> copySqliteToPostgres(server::SqliteConnection& from,
                                             server::PgConnection& to);

// The differences between the two, at most `limit` lines ("scores id=42: score 10 != 11");
// none when every table holds the same rows.
std::vector<std::string> compareStores(server::SqliteConnection& from, server::PgConnection& to,
                                       std::size_t limit = 20);

}  // namespace vorn::tools
