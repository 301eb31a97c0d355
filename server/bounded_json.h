#pragma once
// JSON text from outside (requests, stored texts, content files) to a document, in time linear
// in the text and with a bound on nesting, so that no later step (copy, text form, storage)
// recurses deeper than that bound.
#include <cstddef>
#include <string_view>

#include "server/request_fields.h"

namespace vorn::server {

enum class JsonReadResult { Ok, Invalid, TooDeep, HoldsNul };

// Keep: stored texts read back as they were written. Refuse: outside requests, whose texts go to
// stores that cannot all hold a NUL character.
enum class NulInTexts { Keep, Refuse };

// Requests nest a few levels (request, profile, its items); a game document a few more.
constexpr std::size_t kMaxRequestDepth = 32;

// Reads one JSON document into `out`. Invalid: not JSON, or anything but whitespace after the
// document (a NUL byte included). TooDeep: arrays and objects open more than `maxDepth` deep;
// reading stops there. HoldsNul: with Refuse, a string or member name decodes to a NUL
// character. A member named twice keeps its first place and its last value.
JsonReadResult readJson(std::string_view text, std::size_t maxDepth, Document& out,
                        NulInTexts nul = NulInTexts::Keep);

}  // namespace vorn::server
