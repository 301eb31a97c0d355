/*
 * Walks the input one UTF-8 sequence at a time, copying printable sequences and writing the bytes
 * of others as hex escapes. Each step consumes at least one byte, so the loop ends on any input.
 */
#include "server/log_text.h"

namespace vorn::server {

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8Sequence(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xc0) == 0x80; };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // Leads 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xc2 && lead <= 0xdf) return continuation(1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        if (!continuation(1) || !continuation(2)) return 0;
        // No overlong forms, no surrogates.
        if (lead == 0xe0 && byte(1) < 0xa0) return 0;
        if (lead == 0xed && byte(1) > 0x9f) return 0;
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (lead == 0xf0 && byte(1) < 0x90) return 0;
        // Code points end at U+10FFFF, encoded f4 8f bf bf.
        if (lead == 0xf4 && byte(1) > 0x8f) return 0;
        return 4;
    }
    return 0;
}

void appendEscaped(std::string& out, unsigned char byte) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

}  // namespace

std::string logText(std::string_view text, std::size_t maxBytes) {
    const bool cut = text.size() > maxBytes;
    // The cut may split a sequence, whose remaining bytes are then escaped.
    if (cut) text = text.substr(0, maxBytes);
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        unsigned char lead = static_cast<unsigned char>(text[0]);
        std::size_t length = utf8Sequence(text);
        // C1 controls (U+0080 to U+009F) steer terminals as the C0 ones do.
        const bool c1 = length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[1]) < 0xa0;
        // Escaping the backslash keeps a typed "\x0a" distinct from an escaped newline.
        if (length == 0 || c1 || lead < 0x20 || lead == 0x7f || lead == '\\') {
            // Only the one bad byte is consumed, so a valid character right after it is still
            // recognised.
            if (length == 0) length = 1;
            for (std::size_t i = 0; i < length; ++i)
                appendEscaped(out, static_cast<unsigned char>(text[i]));
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    if (cut) out += "...";
    return out;
}

}  // namespace vorn::server
