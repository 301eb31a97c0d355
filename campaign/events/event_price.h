#pragma once
// What an action costs: a content node's "price" in its "currency" ("gold", else budget).
// A node without a price is free. Paying goes through the wallet, so the counter follows and
// a shortfall asks the store question itself.
#include "base/json_node.h"

namespace vorn {

class EventPrice {
public:
    static int amount(const JsonNode& node) { return node.HasField("price") ? node["price"].i() : 0; }
    static bool inGold(const JsonNode& node) { return node["currency"].str() == "gold"; }
    // What a paid action adds to its score datum: the price under `key`, or 1 when it is free,
    // so a free building or action still counts.
    static float scoreValue(const JsonNode& node, const char* key = "price");
    // True when the balance covers the price; else asks "NOT_ENOUGH_GOLD" / "NOT_ENOUGH_BUDGET".
    static bool check(const JsonNode& node);
    // Takes the price; false (nothing taken) when the balance no longer covers it.
    static bool pay(const JsonNode& node);
};

}  // namespace vorn
