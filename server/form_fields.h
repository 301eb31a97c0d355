#pragma once
// The "data" field of a form post, url-encoded or multipart, read in one pass over the body.
#include <optional>
#include <string>
#include <string_view>

namespace vorn::server {

// The decoded value of the first field named "data"; nothing when the body has none.
std::optional<std::string> formDataField(std::string_view contentType, std::string_view body);

// %XX sequences decoded once; a "%" not followed by two hex digits is kept as it is.
// With `plusIsSpace` (form values) "+" stands for a blank.
std::string percentDecoded(std::string_view text, bool plusIsSpace);

}  // namespace vorn::server
