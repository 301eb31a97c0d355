/*
 * Both functions make the same test, whether settings.postgres is empty, so the description names
 * the store that openStorage picks; a change to one must be made to both.
 */
#include "server/storage_factory.h"

#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"

namespace vorn::server {

std::unique_ptr<Storage> openStorage(const ServerSettings& settings) {
    if (!settings.postgres.empty())
        return std::make_unique<PostgresStorage>(settings.postgres, settings.threads);
    return std::make_unique<SqliteStorage>(settings.dbPath);
}

std::string storageDescription(const ServerSettings& settings) {
    if (!settings.postgres.empty()) return "PostgreSQL";
    return "SQLite " + settings.dbPath;
}

}  // namespace vorn::server
