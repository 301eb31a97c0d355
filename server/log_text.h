#pragma once
// Text from outside (paths, reasons naming members) made fit for one log line.
#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::server {

// Valid UTF-8 is kept; control characters, a backslash and every byte that is not part of
// valid UTF-8 become \xNN, so a log line is one line of valid UTF-8 whatever came in. At most
// `maxBytes` of the input are shown, then "...".
std::string logText(std::string_view text, std::size_t maxBytes = 200);

}  // namespace vorn::server
