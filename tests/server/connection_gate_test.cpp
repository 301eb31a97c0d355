// Connections counted per client address and in all.
#include <gtest/gtest.h>

#include <vector>

#include "server/connection_gate.h"

namespace vorn::server {
namespace {

TEST(ConnectionGate, CapsEachAddressAndTheTotalAndFreesOnClose) {
    // Two per address, three in all. Each handle holds its place until destroyed; a null one means
    // a cap was reached.
    ConnectionGate gate(2, 3);
    auto a1 = gate.enter("10.0.0.1");
    auto a2 = gate.enter("10.0.0.1");
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(gate.enter("10.0.0.1"), nullptr);
    auto b1 = gate.enter("10.0.0.2");
    ASSERT_TRUE(b1);
    EXPECT_EQ(gate.enter("10.0.0.3"), nullptr) << "the total is reached";
    EXPECT_EQ(gate.open(), 3u);

    a1.reset();
    EXPECT_EQ(gate.open(), 2u);
    auto a3 = gate.enter("10.0.0.1");
    EXPECT_TRUE(a3);
    EXPECT_EQ(gate.enter("10.0.0.1"), nullptr);
    b1.reset();
    // Needs b1 released first: a2 and a3 already hold two of the three places.
    EXPECT_TRUE(gate.enter("10.0.0.3"));
}

}  // namespace
}  // namespace vorn::server
