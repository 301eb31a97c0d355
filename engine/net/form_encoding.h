#pragma once
// application/x-www-form-urlencoded bodies, fields kept in the order given.
#include <string>
#include <string_view>

#include "engine/net/http_types.h"

namespace engine {

// Keeps letters, digits and "-._~"; every other byte becomes %XX.
std::string percentEncode(std::string_view text);
// "name=value&name=value".
std::string encodeForm(const FormFields& fields);

}  // namespace engine
