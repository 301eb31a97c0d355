#pragma once
// Typed reads of request members; a missing or wrongly typed member, a number outside the
// range its field holds or a text longer than its field may keep is a 400 ApiError.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn::server {

using Document = nlohmann::ordered_json;

struct IntRange {
    std::int64_t min;
    std::int64_t max;
};
// The client holds user numbers, versions and types as 32-bit integers.
constexpr IntRange kInt32{std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max()};
constexpr IntRange kInt64{std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max()};

std::int64_t requireInteger(const Document& request, const char* key, IntRange range = kInt32);
std::int64_t optionalInteger(const Document& request, const char* key, std::int64_t fallback,
                             IntRange range = kInt32);
double requireNumber(const Document& request, const char* key);
std::string requireText(const Document& request, const char* key, std::size_t maxBytes);
std::string optionalText(const Document& request, const char* key, const std::string& fallback,
                         std::size_t maxBytes);
const Document& requireObject(const Document& request, const char* key);
// The object's text form, refused when longer than `maxBytes`.
std::string requireObjectText(const Document& request, const char* key, std::size_t maxBytes);

}  // namespace vorn::server
