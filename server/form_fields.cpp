/*
 * Pulls the "data" field out of a form post body. formDataField looks at the content type and
 * hands the body to the multipart or the url-encoded reader; both scan a view of the body and copy
 * out just the matching value. They share no state, and both tell a missing field (nullopt) from
 * an empty one (an empty string).
 */
#include "server/form_fields.h"

#include <cctype>

namespace vorn::server {

namespace {

constexpr std::string_view kField = "data";

// Returns -1 for a non-digit, so callers test for >= 0 before using the value; 'F' gives 'F' - 'A'
// + 10 = 15.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 0x7f can
    // be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<std::string> urlEncodedField(std::string_view body) {
    while (!body.empty()) {
        std::size_t end = body.find('&');
        std::string_view pair = body.substr(0, end);
        std::size_t equals = pair.find('=');
        // The name is decoded before the comparison, so "d%61ta=x" matches too. Splitting at the
        // first "=" leaves later ones in the value, and a bare "data" without "=" counts as
        // present but empty.
        if (percentDecoded(pair.substr(0, equals), true) == kField)
            return equals == std::string_view::npos ? std::string()
                                                    : percentDecoded(pair.substr(equals + 1), true);
        // Must come before the next line: npos + 1 wraps to 0, nothing would be removed and the
        // loop would not end.
        if (end == std::string_view::npos) break;
        body.remove_prefix(end + 1);
    }
    return std::nullopt;
}

// The value of `name` in a header such as `multipart/form-data; boundary="x"`.
std::string_view headerParameter(std::string_view header, std::string_view name) {
    std::size_t at = 0;
    while ((at = header.find(';', at)) != std::string_view::npos) {
        ++at;
        while (at < header.size() && header[at] == ' ') ++at;
        // The name test has to come first: once it holds, at + name.size() lies within the header,
        // so the second substr cannot throw.
        if (!equalsIgnoringCase(header.substr(at, name.size()), name) ||
            header.substr(at + name.size(), 1) != "=")
            continue;
        std::string_view value = header.substr(at + name.size() + 1);
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            return value.substr(0, value.find('"'));
        }
        return value.substr(0, value.find(';'));
    }
    return {};
}

std::optional<std::string> multipartField(std::string_view contentType, std::string_view body) {
    std::string_view boundary = headerParameter(contentType, "boundary");
    if (boundary.empty()) return std::nullopt;
    const std::string delimiter = "--" + std::string(boundary);
    std::size_t at = body.find(delimiter);
    while (at != std::string_view::npos) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--") break;  // the closing delimiter
        std::size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos) break;
        std::string_view headers = body.substr(at, headersEnd - at);
        std::size_t contentStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the returned content.
        std::size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string_view::npos) break;
        // Header names are case-insensitive; the field name is matched as it stands.
        std::size_t line = 0;
        while (line < headers.size()) {
            std::size_t lineEnd = headers.find("\r\n", line);
            std::string_view header = headers.substr(line, lineEnd - line);
            constexpr std::string_view kDisposition = "content-disposition:";
            if (equalsIgnoringCase(header.substr(0, kDisposition.size()), kDisposition) &&
                headerParameter(header, "name") == kField)
                return std::string(body.substr(contentStart, next - contentStart));
            if (lineEnd == std::string_view::npos) break;
            line = lineEnd + 2;
        }
        // Skips just the "\r\n", so `at` is back on the delimiter, where the loop expects it.
        at = next + 2;
    }
    return std::nullopt;
}

}  // namespace

std::string percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text: "%41" becomes "A", while "%4" at the end stays as
        // it is.
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> formDataField(std::string_view contentType, std::string_view body) {
    constexpr std::string_view kMultipart = "multipart/form-data";
    // Just the start is compared, since parameters such as the boundary follow it. Other content
    // types, an empty one included, are read as url-encoded.
    if (equalsIgnoringCase(contentType.substr(0, kMultipart.size()), kMultipart))
        return multipartField(contentType, body);
    return urlEncodedField(body);
}

}  // namespace vorn::server
