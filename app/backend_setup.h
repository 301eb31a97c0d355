#pragma once
// What the game needs before its start-up can talk to anyone: the durable secure store in
// the data folder, the cipher's deployment key, the HTTP client, this install's device id
// and games identity, and the backend address — the setting "backend.baseUrl", or when that
// is empty a vorn-server of our own on a loopback port, stopped again at `stopBackend`.
#include "engine/platform/data_paths.h"

namespace vorn {

class BackendSetup {
public:
    // False, with a log line, when the cipher settings are unusable.
    static bool prepare(const engine::DataPaths& paths);
    // Points the backend client and the cloud service at the configured backend or at the
    // embedded one, started now. A server that does not start leaves no address: every
    // request then fails and start-up offers its retry.
    static void startBackend();
    // Lets cloud pushes still on their way finish (a few seconds at most), then stops the
    // embedded server.
    static void stopBackend();
};

}  // namespace vorn
