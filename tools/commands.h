#pragma once
// Entry points of the vorn-tool commands; each returns the process exit code.
#include <string>
#include <vector>

namespace vorn::tools {

int runGeometry(const std::vector<std::string>& args);  // geometry svg INPUT OUTPUT
int runContent(const std::vector<std::string>& args);   // content check [DIR]
int runSim(const std::vector<std::string>& args);       // sim --party TAG --days N [...]
int runBalance(const std::vector<std::string>& args);   // balance --runs N --skill X [...]

int runEnvelope(const std::vector<std::string>& args);  // envelope encrypt|decrypt [TEXT|-]
int runStore(const std::vector<std::string>& args);     // store list|get KEY --data-dir DIR
int runMoveToPostgres(const std::vector<std::string>& args);  // move-to-postgres FILE CONNINFO

}  // namespace vorn::tools
