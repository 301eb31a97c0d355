#pragma once
// Case conversion of UTF-8 text by the Turkish rules: "I" lowers to "ı" and "i" uppers to
// "İ"; the other letters (Ç Ğ Ö Ş Ü, Latin, Greek, Cyrillic) convert as usual.
#include <string>
#include <string_view>

namespace vorn {

std::string toLowerTR(std::string_view text);
std::string toUpperTR(std::string_view text);

}  // namespace vorn
