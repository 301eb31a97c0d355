/*
 * Builds form bodies by percent-encoding names and values and joining them with "=" and "&"; as
 * both signs are encoded inside the fields, they can only appear as separators.
 */
#include "engine/net/form_encoding.h"

#include <cctype>

namespace engine {

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Bytes from 0x80 up must not turn negative, which would break isalnum and the shift below. A
    // slash, 0x2F, becomes "%2F", and a space "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string encodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += percentEncode(name);
        body += '=';
        body += percentEncode(value);
    }
    return body;
}

}  // namespace engine
