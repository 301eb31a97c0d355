// The backend server program.
#include <cstdio>

int main() {
    std::printf("vorn-server\n");
    return 0;
}
