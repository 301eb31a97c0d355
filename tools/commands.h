#pragma once
// Entry points of the vorn-tool commands; each returns the process exit code.
#include <string>
#include <vector>

namespace vorn::tools {
}  // namespace vorn::tools
