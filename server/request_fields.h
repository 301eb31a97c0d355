#pragma once
// Typed reads of request members; a missing or wrongly typed member is a 400 ApiError.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn::server {

using Document = nlohmann::ordered_json;

std::int64_t requireInteger(const Document& request, const char* key);
std::int64_t optionalInteger(const Document& request, const char* key, std::int64_t fallback);
double requireNumber(const Document& request, const char* key);
std::string requireText(const Document& request, const char* key);
std::string optionalText(const Document& request, const char* key, const std::string& fallback);
const Document& requireObject(const Document& request, const char* key);

}  // namespace vorn::server
