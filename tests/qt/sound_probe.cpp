// Plays files through the program's sound service, then stays a while:
//   ringvaka_sound_probe SECONDS FILE...
// Each FILE is played in turn (a later one replaces an earlier one); the
// program prints how long each play call took and ends SECONDS later, while
// a sound may still be playing.
//   ringvaka_sound_probe SECONDS --ring FILE
// arms an alarm with FILE as its sound, ticks it on the alarm's own minute
// and carries out the ring's actions as the main window does, so what is
// heard is the ring itself.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <string>
#include <variant>

#include "core/alarm.h"
#include "platform/qt/qt_services.h"
#include "services/services.h"
#include "storage/settings.h"

namespace {

// Arms for 10:00 and ticks at 10:00; returns whether the ring played a sound.
bool ring(ringvaka::SoundService& sound, const std::string& wav) {
    using namespace ringvaka;
    const FilePresenceTest presence = [](const std::string& p) { return fil_finns(p); };
    AlarmEngine engine;
    const ArmOutcome armed = engine.aktivera_alarm({wav, "10:00", "20", "1", ""}, presence);
    if (armed.failure || armed.actions.size() != 2) return false;
    bool played = false;
    for (const AlarmAction& a : engine.kontrollera_alarm({10, 0}, presence)) {
        if (const auto* p = std::get_if<action::PlaySound>(&a)) {
            spela_ljud(sound, p->path);
            played = true;
        }
    }
    return played;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SECONDS FILE...\n", argv[0]);
        return 2;
    }
    const double stay = std::atof(argv[1]);
    ringvaka::qt::PulseSound sound;
    if (std::string(argv[2]) == "--ring") {
        if (argc != 4 || !ring(sound, argv[3])) {
            std::fprintf(stderr, "the alarm did not ring with %s\n", argc == 4 ? argv[3] : "?");
            return 1;
        }
        std::printf("rang with %s\n", argv[3]);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::duration<double>(stay));
        return 0;
    }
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
