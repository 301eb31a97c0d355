#pragma once
// Everything the server keeps, read straight from its database file as one text, so a test
// can tell whether a request changed anything.
#include <filesystem>
#include <string>

namespace vorn::server::testing {

std::string storedState(const std::filesystem::path& dbPath);

}  // namespace vorn::server::testing
