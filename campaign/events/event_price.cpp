#include "campaign/events/event_price.h"

#include "state/stocks.h"

namespace vorn {
namespace {

// The wallet's form of the node: the price with its currency, budget when none is named.
JsonNode walletPrice(const JsonNode& node) {
    JsonNode price = JsonNode::object();
    price.add("price", EventPrice::amount(node));
    price.add("currency", EventPrice::inGold(node) ? "gold" : "budget");
    return price;
}

}  // namespace

bool EventPrice::check(const JsonNode& node) { return amount(node) <= 0 || Stocks::hasEnough(walletPrice(node)); }

float EventPrice::scoreValue(const JsonNode& node, const char* key) {
    const int price = node.HasField(key) ? node[key].i() : 0;
    return price > 0 ? static_cast<float>(price) : 1.0f;
}

bool EventPrice::pay(const JsonNode& node) { return amount(node) <= 0 || Stocks::spendPrice(walletPrice(node)); }

}  // namespace vorn
