#pragma once
// The numbers the backend knows the application by.
#include <string_view>

namespace vorn {

class AppVersion {
public:
    // The version text as one number: each one-character part gets a leading "0", the parts
    // are joined and "00" is appended when there were at most two ("1.4.2" is 10402, "1.5"
    // is 10500, "2.10.3" is 21003). 0 when a part is not a plain decimal number.
    static int number(std::string_view versionText);

    // 1 on iPhone, 2 on Android, 0 everywhere else.
    static int platformId();
};

}  // namespace vorn
