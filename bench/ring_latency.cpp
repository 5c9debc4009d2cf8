// The ring's latency: from the tick on the matching minute to the first audio
// at the sound server. The engine is armed, kontrollera_alarm is called with
// the alarm's own minute, and the actions it returns are carried out with the
// program's sound service; a recorder on the sink's monitor timestamps the
// first chunk that is not silence. Nothing is subtracted: the figure holds the
// engine, the sound library, the server and the recorder's own buffering.
//
//   ring_latency SOUND.wav MONITOR_SOURCE [RINGS]
// Prints "ring N MS" lines; the first ring of the process is the one that
// loads the sound library.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/alarm.h"
#include "platform/qt/qt_services.h"
#include "storage/settings.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kChunk = 96;  // samples: 2 ms per read
constexpr int kThreshold = 64;      // of 32767; the keep-alive stream is exact zeros

std::atomic<bool> running{true};
std::atomic<std::int64_t> last_sound_ns{0};  // arrival of the latest loud chunk
std::atomic<std::int64_t> reads{0};

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void record(pa_simple* s) {
    std::vector<std::int16_t> buf(kChunk);
    int error = 0;
    while (running) {
        if (pa_simple_read(s, buf.data(), buf.size() * sizeof buf[0], &error) < 0) {
            std::fprintf(stderr, "ring_latency: read failed: %s\n", pa_strerror(error));
            std::exit(1);
        }
        const std::int64_t t = now_ns();
        for (std::int16_t v : buf)
            if (v > kThreshold || v < -kThreshold) {
                last_sound_ns = t;
                break;
            }
        ++reads;
    }
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ring_latency SOUND.wav MONITOR_SOURCE [RINGS]\n");
        return 2;
    }
    const std::string wav = argv[1];
    const int rings = argc > 3 ? std::atoi(argv[3]) : 3;

    const pa_sample_spec spec{PA_SAMPLE_S16NE, kRate, 1};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(-1);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = kChunk * sizeof(std::int16_t);
    int error = 0;
    pa_simple* s = pa_simple_new(nullptr, "ring_latency", PA_STREAM_RECORD, argv[2], "monitor", &spec, nullptr,
                                 &attr, &error);
    if (!s) {
        std::fprintf(stderr, "ring_latency: no recording: %s\n", pa_strerror(error));
        return 1;
    }
    std::thread recorder(record, s);
    for (int waited = 0; reads < 50; waited += 10) {
        if (waited > 5000) {
            std::fprintf(stderr, "ring_latency: the recorder delivers nothing\n");
            std::_Exit(1);
        }
        sleep_ms(10);
    }

    ringvaka::qt::PulseSound sound;
    for (int ring = 1; ring <= rings; ++ring) {
        // Quiet first: 300 ms without a loud chunk.
        for (int waited = 0; now_ns() - last_sound_ns < 300'000'000; waited += 20) {
            if (waited > 10000) {
                std::fprintf(stderr, "ring_latency: the monitor never falls silent\n");
                std::_Exit(1);
            }
            sleep_ms(20);
        }

        ringvaka::AlarmEngine engine;
        const auto armed = engine.aktivera_alarm({wav, "07:30", "1", "1", ""}, ringvaka::fil_finns);
        if (!engine.schedule().aktiv || armed.failure) {
            std::fprintf(stderr, "ring_latency: arming failed\n");
            std::_Exit(1);  // the recorder thread is still reading
        }
        const std::int64_t t0 = now_ns();
        for (const auto& a : engine.kontrollera_alarm(ringvaka::ClockTime{7, 30}, ringvaka::fil_finns))
            if (const auto* play = std::get_if<ringvaka::action::PlaySound>(&a)) sound.play(play->path);
        std::int64_t heard = 0;
        while ((heard = last_sound_ns) < t0) {
            if (now_ns() - t0 > 5'000'000'000) {
                std::fprintf(stderr, "ring_latency: nothing heard within 5 s\n");
                std::_Exit(1);  // the recorder thread is still reading
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::printf("ring %d %.1f\n", ring, static_cast<double>(heard - t0) / 1e6);
        std::fflush(stdout);
    }
    running = false;
    recorder.join();
    pa_simple_free(s);
    return 0;
}
