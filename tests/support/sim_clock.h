// A simulated clock and timer for driving the alarm engine over hours and days
// without waiting: absolute time steps in milliseconds, and a mapping turns an
// instant into the hour and minute a wall clock would show at it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include "core/alarm.h"
#include "core/klocktid.h"

namespace ringvaka::sim {

inline constexpr std::int64_t kSekund = 1000;
inline constexpr std::int64_t kMinut = 60 * kSekund;
inline constexpr std::int64_t kTimme = 60 * kMinut;
inline constexpr std::int64_t kDygn = 24 * kTimme;

// An instant given as day number and time of day, in ms from the start of day 0.
constexpr std::int64_t tidpunkt(std::int64_t dag, int timme, int minut, int sekund = 0,
                                int ms = 0) {
    return dag * kDygn + timme * kTimme + minut * kMinut + sekund * kSekund + ms;
}

// Turns an instant into the hour and minute the clock shows.
using ClockMapping = std::function<ClockTime(std::int64_t ms)>;

// Every day 24 hours long, no time zone and no daylight saving; seconds dropped.
inline ClockTime plain_mapping(std::int64_t ms) {
    std::int64_t i_dygnet = ms % kDygn;
    if (i_dygnet < 0) i_dygnet += kDygn;
    return ClockTime{static_cast<int>(i_dygnet / kTimme),
                     static_cast<int>(i_dygnet % kTimme / kMinut)};
}

class SimClock {
public:
    explicit SimClock(std::int64_t start_ms = 0, ClockMapping mapping = plain_mapping)
        : ms_(start_ms), mapping_(std::move(mapping)) {}

    std::int64_t ms() const { return ms_; }
    ClockTime now() const { return mapping_(ms_); }
    void set(std::int64_t ms) { ms_ = ms; }
    void advance(std::int64_t delta_ms) { ms_ += delta_ms; }
    const ClockMapping& mapping() const { return mapping_; }

private:
    std::int64_t ms_;
    ClockMapping mapping_;
};

// One tick that returned at least one action.
struct TickRecord {
    std::int64_t ms;        // when the tick ran
    ClockTime klocka;       // what the clock showed then
    AlarmActions actions;   // what the engine returned
};

template <class A>
bool har(const AlarmActions& actions) {
    for (const AlarmAction& a : actions) {
        if (std::holds_alternative<A>(a)) return true;
    }
    return false;
}

// A tick that rang: the ring sequence always ends with the rings done.
inline bool ringde(const TickRecord& r) { return har<action::ShowRingsDone>(r.actions); }

inline std::vector<TickRecord> bara_ringningar(const std::vector<TickRecord>& records) {
    std::vector<TickRecord> out;
    for (const TickRecord& r : records) {
        if (ringde(r)) out.push_back(r);
    }
    return out;
}

// The main window's timer, as far as the engine sees it: ShowArmed starts a
// periodic timer whose first tick comes one period after arming, ShowIdle
// stops it. Each tick reads the clock and calls kontrollera_alarm.
class TickDriver {
public:
    TickDriver(AlarmEngine& engine, SimClock& clock, FilePresenceTest fil_finns)
        : engine_(engine), clock_(clock), fil_finns_(std::move(fil_finns)) {}

    ArmOutcome arm(const AlarmSettings& settings) {
        ArmOutcome out = engine_.aktivera_alarm(settings, fil_finns_);
        apply(out.actions);
        return out;
    }

    AlarmActions disarm() {
        AlarmActions out = engine_.avaktivera_alarm();
        apply(out);
        return out;
    }

    bool running() const { return period_ms_ > 0; }
    std::int64_t next_tick_ms() const { return next_tick_ms_; }

    // Runs every tick due up to and including until_ms and leaves the clock at
    // until_ms. Returns the ticks that gave actions.
    std::vector<TickRecord> run_until(std::int64_t until_ms) {
        std::vector<TickRecord> out;
        while (running() && next_tick_ms_ <= until_ms) {
            clock_.set(next_tick_ms_);
            next_tick_ms_ += period_ms_;
            const ClockTime nu = clock_.now();
            AlarmActions actions = engine_.kontrollera_alarm(nu, fil_finns_);
            if (!actions.empty()) {
                apply(actions);
                out.push_back(TickRecord{clock_.ms(), nu, std::move(actions)});
            }
        }
        if (clock_.ms() < until_ms) clock_.set(until_ms);
        return out;
    }

private:
    void apply(const AlarmActions& actions) {
        for (const AlarmAction& a : actions) {
            if (const auto* armed = std::get_if<action::ShowArmed>(&a)) {
                period_ms_ = armed->period_ms;
                next_tick_ms_ = clock_.ms() + period_ms_;
            } else if (std::holds_alternative<action::ShowIdle>(a)) {
                period_ms_ = 0;
            }
        }
    }

    AlarmEngine& engine_;
    SimClock& clock_;
    FilePresenceTest fil_finns_;
    std::int64_t period_ms_ = 0;
    std::int64_t next_tick_ms_ = 0;
};

}  // namespace ringvaka::sim
