// envelope encrypt|decrypt [TEXT|-] [--config FILE]: the cipher envelope of a text, or the
// text inside an envelope. "-" or no TEXT reads standard input. Only the result is printed.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "base/encryption.h"
#include "engine/core/log.h"
#include "tools/cipher_settings.h"
#include "tools/commands.h"

namespace vorn::tools {
namespace {

int usage() {
    std::fprintf(stderr, "usage: vorn-tool envelope encrypt|decrypt [TEXT|-] [--config FILE]\n");
    return 2;
}

// Text made up of nothing but blanks gives an empty string; blanks inside the text are kept.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

int runEnvelope(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    const auto overrides = engine::takePathOverrides(args, &rest);
    if (rest.empty() || rest.size() > 2 || (rest[0] != "encrypt" && rest[0] != "decrypt")) return usage();
    // An option name still among the remaining arguments is refused, so that it is not taken for
    // the text to work on.
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == "--config" || rest[i] == "--data-dir") return usage();
    }
    engine::Log::setQuiet(true);
    if (!configureCipher(overrides)) return 2;

    std::string input;
    if (rest.size() == 1 || rest[1] == "-") {
        // Standard input is read to its end, line breaks included. For encrypt they become part of
        // the text, since trimming is done on the decrypt path alone.
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        input = rest[1];
    }

    if (rest[0] == "encrypt") {
        std::fputs(Encryption::Encrypt(input).c_str(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    // The capture must exist before Decrypt runs: a failure is recognised here by its log line,
    // not by the returned text. The phrase searched for below has to match the logged wording
    // letter for letter, odd spelling included.
    engine::LogCapture log;
    const std::string plain = Encryption::Decrypt(trimmed(input));
    for (const auto& line : log.lines()) {
        if (line.find("decrypt exeption: ") != std::string::npos) {
            std::fprintf(stderr, "vorn-tool: not a valid envelope (%s)\n", line.c_str());
            return 1;
        }
    }
    // Written by length and without an added newline, so zero bytes in the text survive and the
    // output is exactly the decrypted text.
    std::fwrite(plain.data(), 1, plain.size(), stdout);
    return 0;
}

}  // namespace vorn::tools
