/*
 * Checks an address against a short list of schemes, then hands it to xdg-open as a separate
 * process. A detached thread waits for that process, so the caller returns at once.
 */
#include "engine/platform/url_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isOpenableAddress(std::string_view address) {
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    if (startsWithNoCase(address, "http://")) return address.size() > 7;
    if (startsWithNoCase(address, "https://")) return address.size() > 8;
    if (startsWithNoCase(address, "mailto:")) return address.size() > 7;
    return false;
}

bool launchInBrowser(std::string_view address) {
    if (!isOpenableAddress(address)) {
        Log::warning("refusing to open address \"" + std::string(address) + "\"");
        return false;
    }
    std::string program = "xdg-open";
    std::string argument(address);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int rc = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so rc is used here and not errno.
    if (rc != 0) {
        Log::error("could not start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    // Reap the launcher when it exits so it does not linger as a zombie.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    // True means the launcher started, not that a page opened.
    return true;
}

}  // namespace engine
