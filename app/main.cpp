// The game program. Creates the platform backends and runs the frame loop.
#include <cstdio>
#include <cstring>

#include "app/version.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vorn %s\n", vorn::kVersionText);
            return 0;
        }
    }
    std::printf("vorn %s\n", vorn::kVersionText);
    return 0;
}
