#pragma once
// Versioned schema of the PostgreSQL store: the table vorn_schema holds the number of steps
// applied. Instances starting together take an advisory lock, so each step runs once.
namespace vorn::server {

class PgConnection;

int postgresSchemaVersion();
// Applies the missing steps, each in its own transaction. Throws when the database's version
// is newer than this program knows.
void migratePostgresSchema(PgConnection& connection);

}  // namespace vorn::server
