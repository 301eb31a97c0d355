/*
 * Reads a file whole and parses it as JSON, keeping the text at hand so that a syntax error's byte
 * offset can be turned into a line and column by counting through the same bytes.
 */
#include "tools/content_json_reader.h"

#include <fstream>
#include <sstream>

namespace vorn::tools {

std::pair<size_t, size_t> lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // count characters, not the continuation bytes of UTF-8
        }
    }
    return {line, column};
}

JsonReadResult readJsonDocument(const std::filesystem::path& file) {
    // Binary mode keeps line ends untranslated, so the parser's offsets match the bytes of the
    // file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, file.filename().string() + ": cannot be read (" + file.string() + ")"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    try {
        return {nlohmann::ordered_json::parse(text), {}};
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points at the offending character.
        auto [line, column] = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        // The library's message begins with an exception id and its own position; cutting at
        // "syntax error" keeps these from standing beside the position put in front here. Without
        // that phrase the message stays whole.
        std::string message = e.what();
        auto cut = message.find("syntax error");
        if (cut != std::string::npos) message = message.substr(cut);
        return {std::nullopt,
                file.filename().string() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message};
    }
}

}  // namespace vorn::tools
