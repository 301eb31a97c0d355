// vorn-tool content check: reports every problem of the content documents, one per line.
#include <cstdio>

#include "tools/commands.h"
#include "tools/content_check.h"

namespace vorn::tools {

// Returns 0 when no problem was found, 1 when the check reported some and 2 for a wrong call.
int runContent(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check") {
        std::fprintf(stderr,
                     "usage: vorn-tool content check [DIR] [--sources DIR]\n"
                     "  DIR: the content folder (default content/)\n"
                     "  --sources: also check the language keys passed to the lookups in that C++ tree\n");
        return 2;
    }
    ContentCheckOptions options{"content", {}};
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--sources" && i + 1 < args.size()) {
            options.sourcesDir = args[++i];
        } else {
            // DIR may stand before or after --sources; if it is given twice, the later one
            // replaces the earlier.
            options.contentDir = args[i];
        }
    }
    std::vector<std::string> problems = checkContent(options);
    // The problems go to standard output and their count to standard error, so a redirected list
    // holds one problem per line and no summary.
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "vorn-tool content: %zu problem(s)\n", problems.size());
        return 1;
    }
    std::printf("content OK\n");
    return 0;
}

}  // namespace vorn::tools
