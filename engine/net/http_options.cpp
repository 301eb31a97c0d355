/*
 * Builds HttpOptions from the settings, offering each member's built-in default as the fallback
 * and forcing the numbers into a usable range.
 */
#include <algorithm>

#include "engine/net/http_types.h"
#include "engine/platform/settings.h"

namespace engine {

HttpOptions HttpOptions::fromSettings(const Settings& settings) {
    HttpOptions options;
    // Timeouts of 0 or less become 1 second.
    options.connectTimeoutSeconds = std::max(1, settings.getInt("http.connectTimeoutSeconds", options.connectTimeoutSeconds));
    options.readTimeoutSeconds = std::max(1, settings.getInt("http.readTimeoutSeconds", options.readTimeoutSeconds));
    options.writeTimeoutSeconds = std::max(1, settings.getInt("http.writeTimeoutSeconds", options.writeTimeoutSeconds));
    // At least one worker has to exist to take requests: 0 becomes 1, and 100 becomes 16.
    options.workerThreads = std::clamp(settings.getInt("http.workerThreads", options.workerThreads), 1, 16);
    options.caCertFile = settings.getString("http.caCertFile", options.caCertFile);
    options.allowSelfSignedLocalCert = settings.getBool("http.allowSelfSignedLocalCert", options.allowSelfSignedLocalCert);
    return options;
}

}  // namespace engine
