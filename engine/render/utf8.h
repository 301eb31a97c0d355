#pragma once
// UTF-8 to code points and back. Malformed bytes read as U+FFFD, one per bad byte.
#include <string>
#include <string_view>

namespace engine {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codePoints);
void appendUtf8(std::string& out, char32_t codePoint);
size_t codePointCount(std::string_view text);

}  // namespace engine
