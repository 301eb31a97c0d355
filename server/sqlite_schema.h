#pragma once
// Versioned schema of the SQLite store: PRAGMA user_version counts the steps applied.
namespace vorn::server {

class SqliteConnection;

int sqliteSchemaVersion();
// Applies the missing steps, each in its own transaction. Throws when the file's version is
// newer than this program knows.
void migrateSqliteSchema(SqliteConnection& connection);

}  // namespace vorn::server
