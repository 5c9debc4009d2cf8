// The cost of one timer tick of an armed alarm on a minute that does not
// ring (the case of almost every tick), and of a ringing tick for scale.
#include <benchmark/benchmark.h>

#include "core/alarm.h"

using namespace ringvaka;

namespace {

const FilePresenceTest alltid_hittad = [](const std::string&) {
    return FileAnswer{FileAnswer::Found, 0};
};

AlarmEngine armed(const char* tid) {
    AlarmEngine e;
    e.aktivera_alarm({"/tmp/alarm.wav", tid, "20", "1", ""}, alltid_hittad);
    return e;
}

void BM_tick_no_ring(benchmark::State& state) {
    AlarmEngine e = armed("10:00");
    ClockTime nu{9, 59};
    for (auto _ : state) {
        auto actions = e.kontrollera_alarm(nu, alltid_hittad);
        benchmark::DoNotOptimize(actions);
    }
}
BENCHMARK(BM_tick_no_ring);

void BM_tick_idle(benchmark::State& state) {
    AlarmEngine e;
    ClockTime nu{10, 0};
    for (auto _ : state) {
        auto actions = e.kontrollera_alarm(nu, alltid_hittad);
        benchmark::DoNotOptimize(actions);
    }
}
BENCHMARK(BM_tick_idle);

void BM_tick_ring(benchmark::State& state) {
    AlarmEngine e = armed("10:00");
    for (auto _ : state) {
        // Ring at whatever the next ring time is; the run wraps every 20 rings.
        auto t = läs_klocktid(e.schedule().tidnästa);
        auto actions = e.kontrollera_alarm(*t, alltid_hittad);
        benchmark::DoNotOptimize(actions);
    }
}
BENCHMARK(BM_tick_ring);

}  // namespace

BENCHMARK_MAIN();
