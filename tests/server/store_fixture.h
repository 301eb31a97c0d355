#pragma once
// A test fixture whose cases run once on each store: a temporary folder, a fresh database of
// the case's store, and the server arguments that point vorn-server at it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server_process.h"
#include "test_database.h"

namespace vorn::server::testing {

class StoreTest : public ::testing::TestWithParam<Backend> {
protected:
    std::vector<std::string> withStore(std::vector<std::string> extra = {}) const {
        auto store = database.serverArgs();
        extra.insert(extra.end(), store.begin(), store.end());
        return extra;
    }

    TempDir dir;
    TestDatabase database{GetParam(), dir.path()};
};

}  // namespace vorn::server::testing
