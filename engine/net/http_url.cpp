/*
 * Splits an http or https address into scheme, host, port and target, giving nothing as soon as
 * one part is malformed. The parser checks the characters first, then cuts at the scheme
 * separator, at the first slash, question mark or hash, and at the port's colon. The other methods
 * work on the pieces it stored.
 */
#include "engine/net/http_url.h"

#include <cctype>
#include <charconv>

namespace engine {

std::string HttpUrl::origin() const {
    // The parser strips the brackets from an IPv6 host, so a colon in the host shows that they
    // must be put back.
    const bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool HttpUrl::isLoopback() const {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

std::optional<HttpUrl> HttpUrl::parse(std::string_view address) {
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;

    HttpUrl url;
    const size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    for (char c : address.substr(0, schemeEnd))
        url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (url.scheme == "http") url.port = 80;
    else if (url.scheme == "https") url.port = 443;
    else return std::nullopt;

    std::string_view rest = address.substr(schemeEnd + 3);
    const size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);
    // A fragment is for the client alone and is not sent to the server.
    if (const size_t hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in addresses

    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        // Outside brackets the first colon ends the host, so a bare ::1 leaves an empty host and
        // is refused below.
        const size_t colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (url.host.empty()) return std::nullopt;
    // A colon with nothing after it keeps the scheme's default port. Otherwise the whole text must
    // be a number: 80x is refused because from_chars stops before the end.
    if (!portText.empty()) {
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return std::nullopt;
        url.port = port;
    }
    for (char& c : url.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    url.target = target.empty() ? "/" : std::string(target);
    // A request path has to start with a slash, so ?a=1 becomes /?a=1.
    if (url.target.front() == '?') url.target.insert(0, "/");
    return url;
}

}  // namespace engine
