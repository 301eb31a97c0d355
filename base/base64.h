#pragma once
// Standard Base64 ("+" and "/", "=" padding, no line breaks).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

std::string base64Encode(const std::uint8_t* data, std::size_t size);
std::string base64Encode(std::string_view bytes);

// Nothing when the text is not Base64: a length that is not a multiple of 4, a character
// outside the alphabet or a misplaced "=". Stray bits under the padding are ignored.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace vorn
