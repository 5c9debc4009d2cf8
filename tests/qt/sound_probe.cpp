// Plays files through the program's sound service and listens at the sound
// server, one command a line on standard input, one answer a line on
// standard output:
//   play FILE     plays FILE (a later play replaces an earlier one);
//                 answers "played in MS ms", the time the call took
//   ring FILE     arms an alarm with FILE as its sound, ticks it on the
//                 alarm's own minute and carries out the ring's actions as
//                 the main window does; answers "rang" or "no ring"
//   listen FILE   like ring, while recording MONITOR (the first argument,
//                 a monitor source): answers "heard after MS ms for MS ms"
//                 (the first loud sound after the ring, and how long
//                 sound lasted until half a second of silence) or "silent"
//   hear FILE     like listen, for a sound played straight away (play)
//   fds           answers "fds N", the descriptors the process holds
//   sleep SECONDS answers "slept"
// The process ends at the end of its input, a sound perhaps still playing.
//   ringvaka_sound_probe MONITOR < COMMANDS
#include <dirent.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/alarm.h"
#include "platform/qt/qt_services.h"
#include "services/services.h"
#include "storage/settings.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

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

int descriptors() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++n;
        ::closedir(d);
        --n;  // the listing's own
    }
    return n;
}

// Records the monitor in 2 ms chunks, from a new connection each time (the
// server may have been restarted since the last one).
class Listener {
public:
    explicit Listener(const std::string& monitor) {
        const pa_sample_spec spec{PA_SAMPLE_S16NE, 48000, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.fragsize = kChunk * sizeof(std::int16_t);
        int error = 0;
        s_ = pa_simple_new(nullptr, "ringvaka_sound_probe", PA_STREAM_RECORD, monitor.c_str(), "monitor", &spec,
                           nullptr, &attr, &error);
        if (!s_) std::fprintf(stderr, "no recording: %s\n", pa_strerror(error));
    }
    ~Listener() {
        if (s_) pa_simple_free(s_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    bool ok() const { return s_ != nullptr; }

    // Whether the chunk just read holds sound.
    bool loud() {
        std::int16_t buf[kChunk];
        int error = 0;
        if (pa_simple_read(s_, buf, sizeof buf, &error) < 0) return false;
        for (std::int16_t v : buf)
            if (v > kThreshold || v < -kThreshold) return true;
        return false;
    }

    static constexpr std::size_t kChunk = 96;
    static constexpr int kThreshold = 600;  // of 32767: the tones are far louder, the keep-alive stream is zeros

private:
    pa_simple* s_ = nullptr;
};

std::string listen(ringvaka::SoundService& sound, const std::string& monitor, const std::string& wav, bool by_ring) {
    Listener rec(monitor);
    if (!rec.ok()) return "no recording";
    // What the server held before: 300 ms of quiet first.
    int quiet = 0;
    for (auto start = Clock::now(); quiet < 150; quiet = rec.loud() ? 0 : quiet + 1)
        if (Clock::now() - start > 10s) return "never quiet";
    const auto t0 = Clock::now();
    if (!by_ring)
        sound.play(wav);
    else if (!ring(sound, wav))
        return "no ring";
    std::optional<Clock::time_point> first, last;
    for (;;) {
        const bool l = rec.loud();
        const auto now = Clock::now();
        if (l) {
            if (!first) first = now;
            last = now;
        }
        if (first && now - *last > 500ms) break;
        if (!first && now - t0 > 5s) return "silent";
        if (now - t0 > 60s) break;
    }
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    char answer[100];
    std::snprintf(answer, sizeof answer, "heard after %.0f ms for %.0f ms", ms(*first - t0), ms(*last - *first) + 2);
    return answer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MONITOR < COMMANDS\n", argv[0]);
        return 2;
    }
    const std::string monitor = argv[1];
    ringvaka::qt::PulseSound sound;
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
        std::string answer;
        if (command == "play") {
            const auto start = Clock::now();
            sound.play(arg);
            char text[60];
            std::snprintf(text, sizeof text, "played in %.1f ms",
                          std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            answer = text;
        } else if (command == "ring") {
            answer = ring(sound, arg) ? "rang" : "no ring";
        } else if (command == "listen") {
            answer = listen(sound, monitor, arg, true);
        } else if (command == "hear") {
            answer = listen(sound, monitor, arg, false);
        } else if (command == "fds") {
            answer = "fds " + std::to_string(descriptors());
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(arg.c_str())));
            answer = "slept";
        } else {
            answer = "unknown command " + command;
        }
        std::cout << answer << std::endl;
    }
    return 0;
}
