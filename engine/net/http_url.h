#pragma once
// An absolute http or https address split the way a connection needs it.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct HttpUrl {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // without brackets for IPv6
    int port = 0;        // the scheme's default when the address names none
    std::string target;  // path and query, at least "/"

    // "scheme://host:port", IPv6 hosts in brackets.
    std::string origin() const;
    bool isLoopback() const;

    // Nothing for other schemes, a missing host, a bad port, or any space or control
    // character (which could smuggle extra lines into the request).
    static std::optional<HttpUrl> parse(std::string_view address);
};

}  // namespace engine
