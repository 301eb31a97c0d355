/*
 * Keeps the tried category and part in two static strings and lays them over a copy of the bus's
 * slots. An empty category means that nothing is being tried.
 */
#include "hq/garage/bus_try_on.h"

#include "engine/core/reset_registry.h"

namespace vorn {

std::string& BusTryOn::category() {
    static std::string value;
    return value;
}

std::string& BusTryOn::var() {
    static std::string value;
    return value;
}

void BusTryOn::set(std::string_view c, std::string_view v) {
    category() = std::string(c);
    var() = std::string(v);
}

void BusTryOn::clear() {
    category().clear();
    var().clear();
}

JsonNode BusTryOn::shownSlots(const JsonNode& slots) {
    // The deep copy keeps the tried part out of the caller's document.
    JsonNode shown = slots.isObject() ? slots.deepCopy() : JsonNode::object();
    if (active()) shown[category()] = var();
    return shown;
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("BusTryOn", [] { BusTryOn::clear(); });
}  // namespace

}  // namespace vorn
