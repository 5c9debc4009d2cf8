// Four hundred days of an armed alarm in Stockholm, from 2026-01-10 on, across
// the spring and autumn clock changes of 2026. A simulated clock ticks every
// 35.535 s from the moment of arming and each tick hands the engine (or the
// main window, through its timer handler) the hour and minute of local time.
// Every ring is compared with a schedule worked out here from the alarm rules
// with plain minute-of-day arithmetic: the tick, the local time, the rings
// done, the next ring time shown, the sound played and the file opened.
//
// On an ordinary day a setting rings by its rule. The days around a clock
// change that touch a setting's rings are written out ring by ring in the
// case's table, so what the change does is stated here, not derived.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/alarm.h"
#include "stockholm.h"
#include "support/fake_windows.h"
#include "support/sim_clock.h"
#include "ui/frmmain.h"

namespace ringvaka {
namespace {

using ui::frmmain;

using namespace sim::stockholm;

constexpr std::int64_t kPeriod = 35'535;  // the timer of an armed alarm
constexpr std::int64_t kMinute = 60'000;
const std::int64_t kFirstDay = days_from_date(2026, 1, 10);
constexpr int kDays = 400;

const std::string kLjud = "ring.wav";
const std::string kFil = "morgon.txt";

std::string hhmm(int minute_of_day) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minute_of_day / 60 % 24, minute_of_day % 60);
    return buf;
}

int minute_of(const char* hh_mm) {
    return ((hh_mm[0] - '0') * 10 + (hh_mm[1] - '0')) * 60 + (hh_mm[3] - '0') * 10 + (hh_mm[4] - '0');
}

// ------------------------------------------------------ what a setting gives

// How a setting rings on an ordinary day.
struct Rule {
    enum Kind {
        Run,        // n rings from the alarm time, one interval apart, each at the first tick of its minute
        EveryTick,  // every tick inside the alarm minute: one or two a day
        Endless,    // a ring every interval around the clock from the alarm time on
        Never,      // the alarm time is no time of day
    } kind;
    int n = 0;
    int interval = 0;
};
Rule run(int n, int interval) { return {Rule::Run, n, interval}; }
Rule every_tick() { return {Rule::EveryTick}; }
Rule endless(int interval) { return {Rule::Endless, 0, interval}; }
Rule never() { return {Rule::Never}; }

enum class Zone { Cet, Cest };
enum class Ticks { First, All };

// Rings of one local minute on a day written out by hand: from..to (each
// minute in turn, every one followed by the next minute), or one minute with
// the next ring time it leaves.
struct Span {
    const char* from;
    const char* to;
    Zone zone;
    Ticks ticks;
    const char* next;  // nullptr: the minute after
};
Span at(const char* t, Zone z, const char* next) { return {t, t, z, Ticks::First, next}; }
Span every_tick_at(const char* t, Zone z, const char* next) { return {t, t, z, Ticks::All, next}; }
Span each_minute(const char* from, const char* to, Zone z) { return {from, to, z, Ticks::First, nullptr}; }

// All the rings of one local date, replacing what the rule would give it.
struct Day {
    const char* date;  // yyyy-mm-dd
    std::vector<Span> rings;
};

enum class Driver { Engine, Form };

struct Case {
    const char* name;
    const char* tid;
    const char* upprepa;
    const char* intervall;
    bool with_file;       // a file to open at the first ring
    const char* armed_at; // local hh:mm:ss on the first day
    Driver driver;
    Rule rule;
    std::vector<Day> changed_days;
};

// One expected ring, or the rings of every tick inside one local minute.
struct Slot {
    std::int64_t day;
    int minute;
    std::optional<Zone> zone;  // needed where the day shows the minute twice
    Ticks ticks;
    int next;
};

struct Expected {
    std::int64_t ms;  // the tick
    int minute;       // local hh:mm at that tick
    int next;         // the next ring time it leaves
};

std::int64_t parse_date(const char* s) {
    auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    return days_from_date(num(0, 4), num(5, 2), num(8, 2));
}

std::int64_t armed_ms(const Case& c) {
    const int sec = (c.armed_at[6] - '0') * 10 + (c.armed_at[7] - '0');
    return minute_begins(kFirstDay, minute_of(c.armed_at), kCet) + sec * 1000;
}

std::int64_t end_ms() { return minute_begins(kFirstDay + kDays, 0, kCet); }

// The slots the rule gives, day by day, before the hand-written days.
std::vector<Slot> ordinary_slots(const Case& c) {
    std::vector<Slot> out;
    const int alarm = c.rule.kind == Rule::Never ? 0 : minute_of(c.tid);
    const Rule& r = c.rule;
    for (std::int64_t d = kFirstDay; d <= kFirstDay + kDays && r.kind != Rule::Endless; ++d) {
        if (r.kind == Rule::EveryTick) out.push_back({d, alarm, {}, Ticks::All, alarm});
        if (r.kind != Rule::Run) continue;
        for (int i = 0; i < r.n; ++i) {
            const int m = alarm + i * r.interval;
            const int next = i + 1 < r.n ? (alarm + (i + 1) * r.interval) % 1440 : alarm;
            out.push_back({d + m / 1440, m % 1440, {}, Ticks::First, next});
        }
    }
    if (r.kind == Rule::Endless) {
        for (std::int64_t m = kFirstDay * 1440 + alarm; m < (kFirstDay + kDays + 1) * 1440; m += r.interval) {
            out.push_back({m / 1440, static_cast<int>(m % 1440), {}, Ticks::First,
                           static_cast<int>((m + r.interval) % 1440)});
        }
    }
    return out;
}

// The whole expected ring list; a problem with the schedule itself (a minute
// the rule needs that the day shows twice or never) lands in `error`.
struct Schedule {
    std::vector<Expected> rings;
    int minutes_with_one = 0, minutes_with_two = 0;  // Ticks::All slots
    std::string error;
};

Schedule expected_schedule(const Case& c) {
    Schedule s;
    std::vector<Slot> slots = ordinary_slots(c);
    for (const Day& day : c.changed_days) {
        const std::int64_t d = parse_date(day.date);
        std::erase_if(slots, [&](const Slot& x) { return x.day == d; });
        for (const Span& sp : day.rings) {
            for (int m = minute_of(sp.from); m <= minute_of(sp.to); ++m) {
                const int next = sp.next ? minute_of(sp.next) : (m + 1) % 1440;
                slots.push_back({d, m, sp.zone, sp.ticks, next});
            }
        }
    }

    std::vector<std::pair<std::int64_t, const Slot*>> begins;
    begins.reserve(slots.size());
    for (const Slot& x : slots) {
        std::int64_t b = -1;
        if (x.zone) {
            b = minute_begins(x.day, x.minute, *x.zone == Zone::Cest ? kCest : kCet);
        } else {
            const std::int64_t summer = minute_begins(x.day, x.minute, kCest);
            const std::int64_t winter = minute_begins(x.day, x.minute, kCet);
            if (summer >= 0 && winter >= 0) {
                s.error = date_text(x.day) + " " + hhmm(x.minute) +
                          " comes twice that day; the case must write the day out";
                return s;
            }
            b = std::max(summer, winter);
        }
        if (b < 0) {
            s.error = date_text(x.day) + " " + hhmm(x.minute) +
                      (x.zone ? " is not shown in that zone" : " is never shown that day") +
                      "; the case must write the day out";
            return s;
        }
        begins.emplace_back(b, &x);
    }
    std::stable_sort(begins.begin(), begins.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const std::int64_t armed = armed_ms(c), end = end_ms();
    for (const auto& [b, x] : begins) {
        // The first tick inside the minute; ticks come one period apart from
        // arming, the first one a period after it.
        std::int64_t k = b > armed ? (b - armed + kPeriod - 1) / kPeriod : 1;
        if (k < 1) k = 1;
        std::int64_t tick = armed + k * kPeriod;
        if (tick >= b + kMinute) {
            s.error = "the rule asks for a ring at " + local_text(b) + ", before the first tick";
            return s;
        }
        int n = 0;
        for (; tick < b + kMinute && tick < end; tick += kPeriod) {
            s.rings.push_back({tick, x->minute, x->next});
            ++n;
            if (x->ticks == Ticks::First) break;
        }
        if (x->ticks == Ticks::All && b + kMinute <= end) {
            (n == 1 ? s.minutes_with_one : s.minutes_with_two) += 1;
        }
    }
    return s;
}

// Writes "at hh:mm: [open F; ]next hh:mm; play S; done N" into out, reusing
// its storage: the long runs compare hundreds of thousands of rings.
void hhmm_into(std::string& out, int minute_of_day) {
    const int h = minute_of_day / 60 % 24, m = minute_of_day % 60;
    const char t[5] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':',
                       static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
    out.append(t, 5);
}

void describe_expected(std::string& out, const Expected& e, std::size_t index, bool with_file) {
    out.assign("at ");
    hhmm_into(out, e.minute);
    out += ": ";
    if (with_file && index == 0) out.append("open ").append(kFil).append("; ");
    out += "next ";
    hhmm_into(out, e.next);
    out.append("; play ").append(kLjud).append("; done ").append(std::to_string(index + 1));
}

// ------------------------------------------------------------- the comparison

// Takes the rings as they come and stops at the first that differs.
class Checker {
public:
    Checker(const Case& c, const Schedule& s) : c_(c), s_(s) {}

    // False once a ring differs; the simulation may stop then.
    bool ring(std::int64_t ms, const ClockTime& shown, const std::string& what) {
        if (!failure_.empty()) return false;
        actual_.assign("at ");
        hhmm_into(actual_, shown.timme * 60 + shown.minut);
        actual_.append(": ").append(what);
        const std::string& actual = actual_;
        if (i_ >= s_.rings.size()) {
            fail(ms, "a ring after the last expected one", "(none)", local_text(ms) + "  " + actual);
            return false;
        }
        const Expected& e = s_.rings[i_];
        describe_expected(expected_, e, i_, c_.with_file);
        const std::string& expected = expected_;
        if (e.ms != ms || expected != actual) {
            fail(std::min(ms, e.ms), "ring #" + std::to_string(i_ + 1),
                 local_text(e.ms) + "  " + expected, local_text(ms) + "  " + actual);
            return false;
        }
        ++i_;
        return true;
    }

    void finish() {
        if (failure_.empty() && i_ < s_.rings.size()) {
            const Expected& e = s_.rings[i_];
            describe_expected(expected_, e, i_, c_.with_file);
            fail(e.ms, "ring #" + std::to_string(i_ + 1) + " never came", local_text(e.ms) + "  " + expected_,
                 "(none)");
        }
    }

    const std::string& failure() const { return failure_; }

private:
    void fail(std::int64_t ms, const std::string& what, const std::string& expected,
              const std::string& actual) {
        failure_ = "first difference on local day " + date_text(local_day(ms)) + ", " + what +
                   "\n  expected: " + expected + "\n  actual:   " + actual;
    }

    const Case& c_;
    const Schedule& s_;
    std::size_t i_ = 0;
    std::string actual_, expected_;
    std::string failure_;
};

AlarmSettings settings_of(const Case& c) {
    return AlarmSettings{kLjud, c.tid, c.upprepa, c.intervall, c.with_file ? kFil : ""};
}

FileAnswer presence(const std::string& path) {
    return path == kLjud || path == kFil ? FileAnswer{FileAnswer::Found, 0}
                                         : FileAnswer{FileAnswer::NotFound, 0};
}

// The armed alarm through the engine alone.
void run_engine(const Case& c, Checker& check) {
    const FilePresenceTest fil_finns = presence;
    AlarmEngine engine;
    const ArmOutcome armed = engine.aktivera_alarm(settings_of(c), fil_finns);
    ASSERT_FALSE(armed.failure);
    ASSERT_EQ(armed.actions, (AlarmActions{action::SetAlarmTime{c.tid},
                                           action::ShowArmed{c.tid, "0", static_cast<int>(kPeriod)}}));

    std::string what;
    for (std::int64_t t = armed_ms(c) + kPeriod; t < end_ms(); t += kPeriod) {
        const ClockTime nu = clock_at(t);
        const AlarmActions actions = engine.kontrollera_alarm(nu, fil_finns);
        if (actions.empty()) continue;
        what.clear();
        for (const AlarmAction& a : actions) {
            if (!what.empty()) what += "; ";
            if (const auto* x = std::get_if<action::OpenFile>(&a)) what.append("open ").append(x->path);
            else if (const auto* x = std::get_if<action::ShowNextRing>(&a)) what.append("next ").append(x->tidnästa);
            else if (const auto* x = std::get_if<action::PlaySound>(&a)) what.append("play ").append(x->path);
            else if (const auto* x = std::get_if<action::ShowRingsDone>(&a)) what.append("done ").append(x->utfört);
            else what += "another action";
        }
        if (!check.ring(t, nu, what)) return;
    }
    EXPECT_TRUE(engine.schedule().aktiv);
}

struct FormRig {
    ui::fake::Log log;
    ui::fake::FakeWindows windows{log};
    test::RecordingSound sound{&log};
    test::RecordingLauncher launcher{&log};
    test::RecordingTray tray{&log};
    sim::SimClock sim_clock{0, clock_at};
    // The main window's clock reads the simulated one.
    test::SetClock clock{[this] { return sim_clock.now(); }};
    test::ProgramFolder dir;
    ui::Environment env{windows, sound, launcher, tray, clock, presence, dir.dir()};
};

// A line of the fakes' log as the same short text the engine run gives.
std::string short_form(const std::string& line) {
    const std::pair<const char*, const char*> known[] = {
        {"launcher.open(", "open "},
        {"frmmain.setText(lbltidnästa, ", "next "},
        {"sound.play(", "play "},
        {"frmmain.setText(lblutfört, ", "done "},
    };
    for (const auto& [prefix, word] : known) {
        const std::string p = prefix;
        if (line.size() > p.size() && line.compare(0, p.size(), p) == 0 && line.back() == ')')
            return word + line.substr(p.size(), line.size() - p.size() - 1);
    }
    return line;
}

// The armed alarm through the main window: fields typed, "Aktivera" pressed
// at the chosen second, and Timer1_Timer called every period.
void run_form(const Case& c, Checker& check) {
    FormRig rig;
    ui::frmmain form(rig.env);
    form.Load();
    auto& view = static_cast<ui::fake::FakeView&>(form.view());
    view.userType(frmmain::txtljud, kLjud);
    view.userType(frmmain::txttid, c.tid);
    view.userType(frmmain::txtupprepa, c.upprepa);
    view.userType(frmmain::txtintervall, c.intervall);
    view.userType(frmmain::txtfil, c.with_file ? kFil : "");
    rig.sim_clock.set(armed_ms(c));
    form.cmdaktivera_Click();

    ui::fake::ViewState& state = view.state();
    ASSERT_EQ(state.at(frmmain::lblaktiv).text, "Aktiverad");
    ASSERT_EQ(state.timerInterval, kPeriod);
    ASSERT_EQ(state.at(frmmain::lbltidnästa).text, c.tid);
    ASSERT_EQ(state.at(frmmain::lblutfört).text, "0");
    rig.log.lines.clear();

    std::string what;
    for (std::int64_t t = armed_ms(c) + kPeriod; t < end_ms(); t += kPeriod) {
        rig.sim_clock.set(t);
        form.Timer1_Timer();
        if (rig.log.lines.empty()) continue;
        what.clear();
        for (const std::string& line : rig.log.lines) {
            if (!what.empty()) what += "; ";
            what += short_form(line);
        }
        rig.log.lines.clear();
        if (!check.ring(t, rig.sim_clock.now(), what)) return;
    }
    EXPECT_EQ(state.timerInterval, kPeriod);
    EXPECT_EQ(state.at(frmmain::lblaktiv).text, "Aktiverad");
}

// ------------------------------------------------------------------ the cases

const Case kCases[] = {
    // The fields' initial texts: 10:00 to 10:19 every day, clock change or not.
    {"Defaults", "10:00", "20", "1", true, "09:59:05", Driver::Form, run(20, 1), {}},
    // One ring per run, so the next ring time stays 23:59: every tick in it.
    {"Repeat1Interval2At2359", "23:59", "1", "2", false, "23:58:50", Driver::Engine, every_tick(), {}},
    // Interval 0 never moves on; armed inside the alarm minute, whose later
    // tick still rings that day.
    {"Repeat1Interval0At0730", "07:30", "1", "0", true, "07:30:05", Driver::Engine, every_tick(), {}},
    // 90 minutes apart: a minute sum of 120 carries two hours, 13:30 -> 15:00.
    {"Repeat5Interval90", "12:00", "5", "90", false, "11:00:50", Driver::Engine, run(5, 90), {}},
    {"NoTimeOfDay", "ab:cd", "20", "1", true, "09:00:05", Driver::Form, never(), {}},
    // The second ring of each run falls on the next day.
    {"Repeat2Interval1At2359", "23:59", "2", "1", false, "22:00:05", Driver::Engine, run(2, 1), {}},
    {"Repeat90Interval5", "12:00", "90", "5", false, "11:59:50", Driver::Engine, run(90, 5), {}},

    // Repeat '0' never ends its run: every minute around the clock. When the
    // clock jumps from 01:59 to 03:00 the next ring time 02:00 is not shown
    // again until Monday 02:00, so nothing rings for a day; when it falls
    // back from 02:59 to 02:00 the next ring time is already 03:00, and the
    // repeated hour rings nothing.
    {"Repeat0Interval1",
     "07:30",
     "0",
     "1",
     true,
     "07:29:50",
     Driver::Engine,
     endless(1),
     {{"2026-03-29", {each_minute("00:00", "01:59", Zone::Cet)}},
      {"2026-03-30", {each_minute("02:00", "23:59", Zone::Cest)}},
      {"2026-10-25",
       {each_minute("00:00", "02:59", Zone::Cest), each_minute("03:00", "23:59", Zone::Cet)}}}},

    // Inside the skipped hour: nothing that Sunday, the usual run on Monday.
    // Inside the repeated hour: the run rings in full, its last ring puts the
    // next ring time back to 02:30, and the second 02:30 rings it again.
    {"Repeat3At0230",
     "02:30",
     "3",
     "1",
     true,
     "02:29:50",
     Driver::Form,
     run(3, 1),
     {{"2026-03-29", {}},
      {"2026-10-25",
       {at("02:30", Zone::Cest, "02:31"), at("02:31", Zone::Cest, "02:32"), at("02:32", Zone::Cest, "02:30"),
        at("02:30", Zone::Cet, "02:31"), at("02:31", Zone::Cet, "02:32"), at("02:32", Zone::Cet, "02:30")}}}},
    // Every tick of 02:30: none that Sunday in spring, both 02:30s in autumn.
    {"Repeat1At0230",
     "02:30",
     "1",
     "1",
     false,
     "02:00:05",
     Driver::Engine,
     every_tick(),
     {{"2026-03-29", {}},
      {"2026-10-25", {every_tick_at("02:30", Zone::Cest, "02:30"), every_tick_at("02:30", Zone::Cet, "02:30")}}}},
    // A run that runs into the skipped hour: 01:59 rings, 02:00 waits for
    // Monday, where the run ends at 02:01 and Monday's own 01:59 has gone by.
    // In autumn the run is over before the clock falls back, and the second
    // 02:00 and 02:01 ring nothing.
    {"Repeat3At0159",
     "01:59",
     "3",
     "1",
     false,
     "01:00:50",
     Driver::Engine,
     run(3, 1),
     {{"2026-03-29", {at("01:59", Zone::Cet, "02:00")}},
      {"2026-03-30", {at("02:00", Zone::Cest, "02:01"), at("02:01", Zone::Cest, "01:59")}},
      {"2026-10-25",
       {at("01:59", Zone::Cest, "02:00"), at("02:00", Zone::Cest, "02:01"), at("02:01", Zone::Cest, "01:59")}}}},
    // A run that leaves the repeated hour: 02:59 summer time rings, then the
    // clock falls back and the run goes on at 03:00, an hour later.
    {"Repeat3At0259",
     "02:59",
     "3",
     "1",
     false,
     "02:58:05",
     Driver::Engine,
     run(3, 1),
     {{"2026-03-29", {}},
      {"2026-10-25",
       {at("02:59", Zone::Cest, "03:00"), at("03:00", Zone::Cet, "03:01"), at("03:01", Zone::Cet, "02:59")}}}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "'" << c.tid << "'/'" << c.upprepa << "'/'" << c.intervall << "' armed at " << c.armed_at;
}

class LongRun : public ::testing::TestWithParam<Case> {};

TEST_P(LongRun, RingsAsTheRulesSay) {
    const Case& c = GetParam();
    const Schedule schedule = expected_schedule(c);
    ASSERT_EQ(schedule.error, "");
    if (c.rule.kind == Rule::Never) {
        EXPECT_TRUE(schedule.rings.empty());
    }
    if (c.rule.kind == Rule::EveryTick) {
        // The tick phase drifts through the minute over the days, so the
        // run must see minutes with one tick and minutes with two.
        EXPECT_GT(schedule.minutes_with_one, 0);
        EXPECT_GT(schedule.minutes_with_two, 0);
    }

    Checker check(c, schedule);
    if (c.driver == Driver::Form) {
        run_form(c, check);
    } else {
        run_engine(c, check);
    }
    if (HasFatalFailure()) return;
    check.finish();
    if (!check.failure().empty()) ADD_FAILURE() << c.name << ": " << check.failure();
}

INSTANTIATE_TEST_SUITE_P(Stockholm, LongRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name) +
                                    (info.param.driver == Driver::Form ? "_Form" : "_Engine");
                         });

}  // namespace
}  // namespace ringvaka
