#pragma once
// The store the settings choose: PostgreSQL when a connection string is set, else the SQLite
// file.
#include <memory>
#include <string>

#include "server/server_settings.h"
#include "server/storage.h"

namespace vorn::server {

// Throws (StorageUnavailable, std::runtime_error) when the store cannot be opened.
std::unique_ptr<Storage> openStorage(const ServerSettings& settings);

// For the start-up line; never the connection string, which may hold a password.
std::string storageDescription(const ServerSettings& settings);

}  // namespace vorn::server
