#pragma once
// The two stores every server test runs on: a fresh SQLite file, or a fresh database in the
// tests' PostgreSQL cluster. ctest starts that cluster once for all the server tests (the
// VORN_TEST_PG_FILE fixture); a test program run by hand starts its own for its lifetime.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/storage.h"

namespace vorn::server::testing {

enum class Backend { Sqlite, Postgres };
void PrintTo(Backend backend, std::ostream* out);  // names the store in test listings

// For INSTANTIATE_TEST_SUITE_P: every case once per store.
inline const auto kBothBackends = ::testing::Values(Backend::Sqlite, Backend::Postgres);
std::string backendName(const ::testing::TestParamInfo<Backend>& info);

// A cluster of our own, started and removed by tests/server/pg_cluster.sh.
class PostgresCluster {
public:
    explicit PostgresCluster(std::filesystem::path stateFile);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // The cluster's maintenance database; `database` names another one in it.
    std::string conninfo(const std::string& database = "postgres") const;
    void pause();   // a database restart: stopped, data kept
    void resume();

private:
    void script(const std::string& command) const;
    std::filesystem::path stateFile_;
    std::string conninfo_;
};

// The connection string of the shared test cluster's maintenance database.
std::string sharedClusterConninfo();

class TestDatabase {
public:
    // `dir` holds the SQLite file "server.db" (the name ServerProcess passes as --db).
    TestDatabase(Backend backend, const std::filesystem::path& dir);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend backend() const { return backend_; }
    // Added to the server's command line: nothing for SQLite, --postgres for PostgreSQL.
    std::vector<std::string> serverArgs() const;
    std::unique_ptr<Storage> open(int poolSize = 4) const;
    // Everything the server keeps, as one text, so a test can tell whether a request changed
    // anything.
    std::string storedState() const;
    // Every byte the store holds: the SQLite files, or every row of every PostgreSQL table as
    // text; for checks that a text is stored nowhere.
    std::string everythingStored() const;
    const std::string& conninfo() const { return conninfo_; }

private:
    Backend backend_;
    std::filesystem::path sqlitePath_;
    std::string adminConninfo_;
    std::string name_;
    std::string conninfo_;
};

}  // namespace vorn::server::testing
