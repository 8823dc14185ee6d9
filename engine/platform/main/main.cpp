#include <cstdio>

int main() {
    std::printf("Tarnwick: the game is not playable yet; the engine is being built.\n");
    return 0;
}
