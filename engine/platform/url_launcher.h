#pragma once
// Opens an address in the system browser or mail program.
#include <string_view>

namespace engine {

// Only absolute http, https and mailto addresses without spaces or control characters
// are handed on; anything else (file:, javascript:, options) is refused.
bool isOpenableAddress(std::string_view address);

// Starts `xdg-open address` without a shell (the address is one argument) and does not
// wait for it. False when the address is refused or the program could not be started.
bool launchInBrowser(std::string_view address);

}  // namespace engine
