// Plays files through the program's sound service, then stays a while:
//   ringvaka_sound_probe SECONDS FILE...
// Each FILE is played in turn (a later one replaces an earlier one); the
// program prints how long each play call took and ends SECONDS later, while
// a sound may still be playing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/qt/qt_services.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SECONDS FILE...\n", argv[0]);
        return 2;
    }
    const double stay = std::atof(argv[1]);
    ringvaka::qt::CanberraSound sound;
    for (int i = 2; i < argc; ++i) {
        const auto start = std::chrono::steady_clock::now();
        sound.play(argv[i]);
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("play %s took %.1f ms\n", argv[i], ms);
    }
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(stay));
    return 0;
}
