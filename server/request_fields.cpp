#include "server/request_fields.h"

#include <cmath>

#include "server/api_error.h"

namespace vorn::server {

namespace {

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

std::int64_t asInteger(const Document& value, const char* key) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    // Clients that hold every number as a float may send 12.0 for 12.
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9e15)
            return static_cast<std::int64_t>(number);
    }
    wrongType(key, "a whole number");
}

}  // namespace

std::int64_t requireInteger(const Document& request, const char* key) {
    const Document* value = find(request, key);
    if (!value) missing(key);
    return asInteger(*value, key);
}

std::int64_t optionalInteger(const Document& request, const char* key, std::int64_t fallback) {
    const Document* value = find(request, key);
    return value ? asInteger(*value, key) : fallback;
}

double requireNumber(const Document& request, const char* key) {
    const Document* value = find(request, key);
    if (!value) missing(key);
    if (!value->is_number()) wrongType(key, "a number");
    double number = value->get<double>();
    if (!std::isfinite(number)) wrongType(key, "a finite number");
    return number;
}

std::string requireText(const Document& request, const char* key) {
    const Document* value = find(request, key);
    if (!value) missing(key);
    if (!value->is_string()) wrongType(key, "a text");
    return value->get<std::string>();
}

std::string optionalText(const Document& request, const char* key, const std::string& fallback) {
    const Document* value = find(request, key);
    if (!value) return fallback;
    if (!value->is_string()) wrongType(key, "a text");
    return value->get<std::string>();
}

const Document& requireObject(const Document& request, const char* key) {
    const Document* value = find(request, key);
    if (!value) missing(key);
    if (!value->is_object()) wrongType(key, "an object");
    return *value;
}

}  // namespace vorn::server
