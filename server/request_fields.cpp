/*
 * Reads single members out of a parsed JSON request and checks them on the way. Each public reader
 * finds its key through one lookup helper and then decides what absence means: the require forms
 * throw, the optional ones return the fallback. Whole numbers and texts go through two shared
 * converters. No state is kept, so calls may come in any order.
 */
#include "server/request_fields.h"

#include <cmath>

#include "server/api_error.h"

namespace vorn::server {

namespace {

// Null means the key is absent. A member holding JSON null is still found, so the optional readers
// refuse it as a wrong type instead of using the fallback.
const Document* find(const Document& request, const char* key) {
    auto it = request.find(key);
    return it == request.end() ? nullptr : &*it;
}

[[noreturn]] void missing(const char* key) {
    throw ApiError(400, std::string("missing member \"") + key + "\"");
}

[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw ApiError(400, std::string("member \"") + key + "\" must be " + expected);
}

[[noreturn]] void outOfRange(const char* key, IntRange range) {
    throw ApiError(400, std::string("member \"") + key + "\" must be from " +
                            std::to_string(range.min) + " to " + std::to_string(range.max));
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed. The
// unsigned test comes first because is_number_integer is true for both.
std::int64_t asInteger(const Document& value, const char* key, IntRange range) {
    std::int64_t number = 0;
    if (value.is_number_unsigned()) {
        // Above the signed range the value would wrap when read as a signed number.
        auto big = value.get<std::uint64_t>();
        if (big > static_cast<std::uint64_t>(range.max)) outOfRange(key, range);
        number = static_cast<std::int64_t>(big);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        // Clients that hold every number as a float may send 12.0 for 12.
        double real = value.get<double>();
        if (!std::isfinite(real) || real != std::floor(real)) wrongType(key, "a whole number");
        // Below 9e15, which is under 2^53, a double holds whole numbers exactly and the cast
        // cannot overflow. With kInt32, 12.0 gives 12, while 3e9 passes here and fails the range
        // test below.
        if (std::fabs(real) >= 9e15) outOfRange(key, range);
        number = static_cast<std::int64_t>(real);
    } else {
        wrongType(key, "a whole number");
    }
    if (number < range.min || number > range.max) outOfRange(key, range);
    return number;
}

std::string asText(const Document& value, const char* key, std::size_t maxBytes) {
    if (!value.is_string()) wrongType(key, "a text");
    const auto& text = value.get_ref<const std::string&>();
    // The size is in bytes: ten two-byte UTF-8 characters count as 20.
    if (text.size() > maxBytes)
        throw ApiError(400, std::string("member \"") + key + "\" is longer than " +
                                std::to_string(maxBytes) + " bytes");
    return text;
}

}  // namespace

std::int64_t requireInteger(const Document& request, const char* key, IntRange range) {
    const Document* value = find(request, key);
    if (!value) missing(key);
    return asInteger(*value, key, range);
}

std::int64_t optionalInteger(const Document& request, const char* key, std::int64_t fallback,
                             IntRange range) {
    const Document* value = find(request, key);
    return value ? asInteger(*value, key, range) : fallback;
}

double requireNumber(const Document& request, const char* key) {
    const Document* value = find(request, key);
    if (!value) missing(key);
    if (!value->is_number()) wrongType(key, "a number");
    double number = value->get<double>();
    if (!std::isfinite(number)) wrongType(key, "a finite number");
    return number;
}

std::string requireText(const Document& request, const char* key, std::size_t maxBytes) {
    const Document* value = find(request, key);
    if (!value) missing(key);
    return asText(*value, key, maxBytes);
}

std::string optionalText(const Document& request, const char* key, const std::string& fallback,
                         std::size_t maxBytes) {
    const Document* value = find(request, key);
    return value ? asText(*value, key, maxBytes) : fallback;
}

// The result refers into the request, which must outlive it.
const Document& requireObject(const Document& request, const char* key) {
    const Document* value = find(request, key);
    if (!value) missing(key);
    if (!value->is_object()) wrongType(key, "an object");
    return *value;
}

// The limit applies to the compact text written by dump, not to what the client sent: { "a": 1 }
// counts as the 7 bytes {"a":1}. Members keep the order they arrived in.
std::string requireObjectText(const Document& request, const char* key, std::size_t maxBytes) {
    std::string text = requireObject(request, key).dump();
    if (text.size() > maxBytes)
        throw ApiError(400, std::string("member \"") + key + "\" is longer than " +
                                std::to_string(maxBytes) + " bytes");
    return text;
}

}  // namespace vorn::server
