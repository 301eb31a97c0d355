#pragma once
// Reads a JSON document, turning a syntax error into "FILE:LINE:COLUMN: message".
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vorn::tools {

struct JsonReadResult {
    std::optional<nlohmann::ordered_json> document;  // empty when unreadable
    std::string error;                               // one line, set when document is empty
};

JsonReadResult readJsonDocument(const std::filesystem::path& file);

// Line and column (both from 1) of a byte offset (from 0) in a text.
std::pair<size_t, size_t> lineAndColumn(const std::string& text, size_t offset);

}  // namespace vorn::tools
