#pragma once
// The order of names in a Turkish list: the Turkish alphabet (C < Ç, G < Ğ, I < İ, O < Ö,
// S < Ş, U < Ü), case folded the Turkish way, letters outside it after in code-point order.
#include <string_view>

namespace vorn {

struct TurkishOrder {
    static bool less(std::string_view a, std::string_view b);
};

}  // namespace vorn
