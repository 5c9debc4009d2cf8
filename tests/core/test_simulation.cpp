// The engine driven by a simulated clock and timer over several days: a tick
// every 35.535 s from the moment of arming, as the main window does it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/alarm.h"
#include "printers.h"
#include "support/sim_clock.h"

namespace ringvaka {
namespace {

using namespace action;
using namespace sim;

// "d hh:mm" of an instant, for readable ring lists.
std::string när(std::int64_t ms) {
    // The day comes from whole-number division and the clock time from the mapping, so seconds are
    // dropped: two instants within the same minute give the same text. The tests compare such
    // texts where the exact tick phase must not matter. Meant for instants from 0 on, since
    // division rounds a negative one toward day 0.
    const ClockTime t = plain_mapping(ms);
    return std::to_string(ms / kDygn) + " " + klocktid(t.timme, t.minut);
}

std::vector<std::string> ring_times(const std::vector<TickRecord>& records) {
    std::vector<std::string> out;
    for (const TickRecord& r : bara_ringningar(records)) out.push_back(när(r.ms));
    return out;
}

// Ticks of a timer started at arm_ms that fall into [from, to).
int ticks_between(std::int64_t arm_ms, std::int64_t from, std::int64_t to) {
    int n = 0;
    // Starts one period after arming because the timer gives no tick at the moment of arming
    // itself. The upper bound is exclusive, so a tick exactly on the next minute belongs to that
    // minute. Armed at 08:00:13, the 203rd tick falls at 10:00:26.605 and the next at
    // 10:01:02.140, so the 10:00 minute of that day counts 1.
    for (std::int64_t t = arm_ms + kTickPeriodMs; t < to; t += kTickPeriodMs) {
        if (t >= from) ++n;
    }
    return n;
}

// All four are texts, as the engine takes them, so a test can pass malformed ones such as "abc".
// Left alone they mean 20 rings, one minute apart, from 10:00.
AlarmSettings settings(std::string tid = "10:00", std::string upprepa = "20",
                       std::string intervall = "1", std::string fil = "") {
    return AlarmSettings{"ring.wav", std::move(tid), std::move(upprepa), std::move(intervall),
                         std::move(fil)};
}

// Shared fixture: the driver ticks the engine by the simulated clock and asks the fixture about
// files. GoogleTest builds a new one for each test, so neither the clock nor the engine's counts
// carry over.
class Simulation : public ::testing::Test {
protected:
    // The callback looks the path up at each call, so entries that a test adds to the map after
    // construction still count.
    Simulation() : driver(engine, clock, [this](const std::string& p) { return answer(p); }) {
        files["ring.wav"] = FileAnswer{FileAnswer::Found, 0};
    }

    FileAnswer answer(const std::string& path) {
        // A path that no test has registered counts as missing; find() is used so that asking does
        // not add an entry.
        const auto it = files.find(path);
        return it == files.end() ? FileAnswer{FileAnswer::NotFound, 0} : it->second;
    }

    // Moves the clock to an absolute instant, backwards too, and then arms. Returns that instant
    // because ticks_between() needs it to work out the same tick phase. The checks are EXPECT, as
    // ASSERT cannot be used in a function that returns a value.
    std::int64_t arm_at(std::int64_t ms, const AlarmSettings& s) {
        clock.set(ms);
        const ArmOutcome out = driver.arm(s);
        EXPECT_FALSE(out.failure);
        EXPECT_TRUE(driver.running());
        return ms;
    }

    std::map<std::string, FileAnswer> files;
    AlarmEngine engine;
    SimClock clock;
    // Must stay below engine and clock: members are built in the order they are declared, and the
    // driver is built from both.
    TickDriver driver;
};

// --------------------------------------------- the default settings, by phase

class DefaultSettings : public Simulation, public ::testing::WithParamInterface<int> {};

TEST_P(DefaultSettings, RingTwentyTimesEachMorning) {
    // Armed at 09:59 and some milliseconds; the phase of the ticks within the
    // minute must not change what rings.
    arm_at(tidpunkt(0, 9, 59) + GetParam(), settings());
    // Three mornings, days 0 to 2. The period is shorter than a minute, so each minute gets at
    // least one tick; a second tick in the same minute must stay silent because the next ring time
    // has already moved on.
    const std::vector<TickRecord> rings = bara_ringningar(driver.run_until(tidpunkt(3, 0, 0)));

    ASSERT_EQ(rings.size(), 60u);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        SCOPED_TRACE(i);
        const int dag = static_cast<int>(i / 20), n = static_cast<int>(i % 20);
        EXPECT_EQ(när(rings[i].ms), när(tidpunkt(dag, 10, n)));
        // The 20th ring ends the run, so the time shown goes back to the alarm time instead of on
        // to 10:20.
        const std::string next = n == 19 ? "10:00" : klocktid(10, n + 1);
        EXPECT_EQ(rings[i].actions, (AlarmActions{ShowNextRing{next}, PlaySound{"ring.wav"},
                                                  ShowRingsDone{std::to_string(i + 1)}}));
    }
    // Index 20 is the first ring of the second morning: the rings done keep counting across days,
    // while the rings left in the run start again at 20, as the schedule below shows.
    EXPECT_EQ(std::get<ShowRingsDone>(rings[20].actions.back()).utfört, "21");
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, "10:00", "20", "60"}));
}

// Phases around the edges of the minute. 24'465 is 60'000 - 35'535: armed at 09:59:24.465, the
// first tick falls exactly on 10:00:00.000. One armed at 09:59:00 ticks at 09:59:35.535 and first
// rings at 10:00:11.070.
INSTANTIATE_TEST_SUITE_P(ArmedAtSecond, DefaultSettings,
                         ::testing::Values(0, 1, 5'000, 17'250, 24'465, 29'999, 30'000, 35'534,
                                           35'535, 42'000, 58'999, 59'999));

// ----------------------------------------------------- one ring per run

class OneTickOrTwo : public Simulation,
                     public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(OneTickOrTwo, EveryTickInTheAlarmMinuteRings) {
    // Repeat '1' ends each run at once, interval '0' never moves on: either
    // way the next ring time stays at 10:00, and each tick within 10:00 rings.
    const auto& [upprepa, intervall] = GetParam();
    const std::int64_t armed = arm_at(tidpunkt(0, 8, 0, 13), settings("10:00", upprepa, intervall));
    const std::vector<TickRecord> rings = bara_ringningar(driver.run_until(tidpunkt(12, 0, 0)));

    std::map<int, int> per_day;
    for (const TickRecord& r : rings) {
        EXPECT_EQ(r.klocka, (ClockTime{10, 0}));
        EXPECT_EQ(std::get<ShowNextRing>(r.actions[0]).tidnästa, "10:00");
        ++per_day[static_cast<int>(r.ms / kDygn)];
    }
    bool saw_one = false, saw_two = false;
    for (int dag = 0; dag < 12; ++dag) {
        SCOPED_TRACE(dag);
        // The expected count is worked out from the tick phase alone, independently of the engine.
        // Day 0 has one tick, at 26.605 s into the minute; on day 1 the phase is 14.415 s earlier,
        // so ticks at 12.190 s and 47.725 s both ring.
        const int expected = ticks_between(armed, tidpunkt(dag, 10, 0), tidpunkt(dag, 10, 1));
        EXPECT_EQ(per_day[dag], expected);
        // Guards the test's own arithmetic: 60 s holds one or two ticks of 35.535 s, never none
        // and never three.
        EXPECT_TRUE(expected == 1 || expected == 2);
        saw_one |= expected == 1;
        saw_two |= expected == 2;
    }
    // The tick phase drifts 14.415 s a day, so both happen within these days.
    EXPECT_TRUE(saw_one && saw_two);
    EXPECT_EQ(engine.schedule().utfört, std::to_string(rings.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, OneTickOrTwo,
                         ::testing::Values(std::tuple<std::string, std::string>{"1", "1"},
                                           std::tuple<std::string, std::string>{"20", "0"},
                                           std::tuple<std::string, std::string>{"1", "0"}));

// ------------------------------------------- counts that never end a run

class EndlessRun : public Simulation, public ::testing::WithParamInterface<std::string> {};

TEST_P(EndlessRun, RingsEveryMinuteAroundTheClock) {
    arm_at(tidpunkt(0, 9, 59, 30), settings("10:00", GetParam(), "1"));
    // run_until() includes a tick exactly at its end, so 1 ms is taken off to keep 10:00 on day 2
    // out. That leaves 0 10:00 to 2 09:59, two full days of 1440 minutes.
    const std::vector<TickRecord> rings = bara_ringningar(driver.run_until(tidpunkt(2, 10, 0) - 1));
    ASSERT_EQ(rings.size(), 2u * 1440u);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        ASSERT_EQ(när(rings[i].ms), när(tidpunkt(0, 10, 0) + static_cast<std::int64_t>(i) * kMinut))
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, EndlessRun, ::testing::Values("0", "-3", "abc", "2.5"));

// ------------------------------------------------------ ring time lists

struct RingListCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    AlarmSettings settings;
    std::int64_t arm_ms;
    std::int64_t until_ms;
    std::vector<std::string> rings;  // "d hh:mm" of every ring
};

void PrintTo(const RingListCase& c, std::ostream* os) { *os << c.name; }

class RingList : public Simulation, public ::testing::WithParamInterface<RingListCase> {};

TEST_P(RingList, RingsExactlyAt) {
    const RingListCase& c = GetParam();
    arm_at(c.arm_ms, c.settings);
    // Compares the whole list, so an extra ring fails as surely as a missing one. A change to
    // until_ms may therefore need a change to the list.
    EXPECT_EQ(ring_times(driver.run_until(c.until_ms)), c.rings);
}

// Some lists worth tracing: "Interval90" ends its run of five at 16:00 and starts again at 10:00
// the next day. "Interval150" has count "0", so the run goes on past midnight, 22:30 + 150 min =
// 01:00. "NegativeInterval" steps back to 09:30, which has passed that day and so rings the next;
// the third ring, 2 09:00, ends the run, and 10:00 is still ahead on the same day.
// "FractionalInterval" steps two minutes each time.
INSTANTIATE_TEST_SUITE_P(
    Table, RingList,
    ::testing::Values(
        RingListCase{"AcrossMidnight", settings("23:59", "3", "1"), tidpunkt(0, 23, 58, 31),
                     tidpunkt(1, 23, 0), {"0 23:59", "1 00:00", "1 00:01"}},
        RingListCase{"ArmedLateInTheMinute", settings("10:00", "2", "1"), tidpunkt(0, 10, 0, 40),
                     tidpunkt(1, 12, 0), {"1 10:00", "1 10:01"}},
        RingListCase{"ArmedEarlyInTheMinute", settings("10:00", "2", "1"), tidpunkt(0, 10, 0, 10),
                     tidpunkt(1, 12, 0), {"0 10:00", "0 10:01", "1 10:00", "1 10:01"}},
        RingListCase{"LeadingBlank", settings(" 9:30", "2", "1"), tidpunkt(0, 9, 0),
                     tidpunkt(0, 12, 0), {"0 09:30", "0 09:31"}},
        RingListCase{"FullStop", settings("10.30", "2", "1"), tidpunkt(0, 9, 0),
                     tidpunkt(0, 12, 0), {"0 10:30", "0 10:31"}},
        RingListCase{"Interval90", settings("10:00", "5", "90"), tidpunkt(0, 9, 0),
                     tidpunkt(1, 11, 0),
                     {"0 10:00", "0 11:30", "0 13:00", "0 14:30", "0 16:00", "1 10:00"}},
        RingListCase{"Interval150", settings("10:00", "0", "150"), tidpunkt(0, 9, 0),
                     tidpunkt(1, 6, 0),
                     {"0 10:00", "0 12:30", "0 15:00", "0 17:30", "0 20:00", "0 22:30", "1 01:00",
                      "1 03:30"}},
        RingListCase{"NegativeInterval", settings("10:00", "3", "-30"), tidpunkt(0, 9, 0),
                     tidpunkt(3, 0, 0), {"0 10:00", "1 09:30", "2 09:00", "2 10:00"}},
        RingListCase{"FractionalInterval", settings("10:00", "5", "1.5"), tidpunkt(0, 9, 0),
                     tidpunkt(0, 12, 0), {"0 10:00", "0 10:02", "0 10:04", "0 10:06", "0 10:08"}},
        RingListCase{"Letters", settings("ab:cd"), tidpunkt(0, 0, 0), tidpunkt(3, 0, 0), {}},
        RingListCase{"NegativeHour", settings("-1:30"), tidpunkt(0, 0, 0), tidpunkt(3, 0, 0), {}}),
    [](const ::testing::TestParamInfo<RingListCase>& info) { return std::string(info.param.name); });

TEST_F(Simulation, TimeThatNamesNoClockTimeStaysArmedAndSilent) {
    for (const char* tid : {"ab:cd", "-1:30"}) {
        SCOPED_TRACE(tid);
        arm_at(tidpunkt(0, 0, 0), settings(tid));
        // Ticks without actions leave no record, so an empty result means that nothing at all
        // happened, not merely that nothing rang.
        EXPECT_TRUE(driver.run_until(tidpunkt(2, 0, 0)).empty());
        // The unusable text is kept as the next ring time just as it was given, and neither count
        // has moved.
        EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, tid, "20", "0"}));
        driver.disarm();
    }
}

TEST_F(Simulation, FirstTickComesOnePeriodAfterArming) {
    arm_at(tidpunkt(0, 10, 0, 40), settings());
    EXPECT_EQ(driver.next_tick_ms(), tidpunkt(0, 10, 1, 15, 535));
    // The first tick comes after the 10:00 minute is over, so that day is missed although arming
    // took place within the minute.
    EXPECT_TRUE(driver.run_until(tidpunkt(0, 23, 0)).empty());
    driver.disarm();

    arm_at(tidpunkt(1, 10, 0, 10), settings());
    EXPECT_EQ(driver.next_tick_ms(), tidpunkt(1, 10, 0, 45, 535));
    const std::vector<TickRecord> first = driver.run_until(tidpunkt(1, 10, 0, 45, 535));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].klocka, (ClockTime{10, 0}));
}

// ------------------------------------------------------ the file to open

TEST_F(Simulation, FileOpensAtTheFirstRingAfterEachArming) {
    files["doc.txt"] = FileAnswer{FileAnswer::Found, 0};
    arm_at(tidpunkt(0, 9, 0), settings("10:00", "20", "1", "doc.txt"));
    std::vector<TickRecord> rings = bara_ringningar(driver.run_until(tidpunkt(1, 12, 0)));
    ASSERT_EQ(rings.size(), 40u);
    EXPECT_EQ(rings[0].actions, (AlarmActions{OpenFile{"doc.txt"}, ShowNextRing{"10:01"},
                                              PlaySound{"ring.wav"}, ShowRingsDone{"1"}}));
    // Index 20, the first ring of the second day, is covered too: the file belongs to the arming,
    // not to each day's run.
    for (std::size_t i = 1; i < rings.size(); ++i) {
        EXPECT_FALSE(har<OpenFile>(rings[i].actions)) << när(rings[i].ms);
    }

    driver.disarm();
    EXPECT_FALSE(driver.running());
    arm_at(tidpunkt(1, 12, 0), settings("10:00", "20", "1", "doc.txt"));
    rings = bara_ringningar(driver.run_until(tidpunkt(2, 12, 0)));
    ASSERT_EQ(rings.size(), 20u);
    EXPECT_EQ(när(rings[0].ms), "2 10:00");
    EXPECT_EQ(rings[0].actions.front(), AlarmAction{OpenFile{"doc.txt"}});
    // Arming again starts the rings done from zero, and with it the file is due once more.
    EXPECT_EQ(std::get<ShowRingsDone>(rings[0].actions.back()).utfört, "1");
}

TEST_F(Simulation, MissingFileOpensNothingAndTheRingGoesOn) {
    arm_at(tidpunkt(0, 9, 0), settings("10:00", "3", "1", "gone.txt"));
    const std::vector<TickRecord> records = driver.run_until(tidpunkt(0, 12, 0));
    ASSERT_EQ(ring_times(records), (std::vector<std::string>{"0 10:00", "0 10:01", "0 10:02"}));
    // Looks at every record, not only the rings, so an opening at a silent tick would be caught
    // too.
    for (const TickRecord& r : records) EXPECT_FALSE(har<OpenFile>(r.actions));
}

TEST_F(Simulation, IntervalTooLargeToAddNeverRingsButStillOpensTheFile) {
    // Each tick in the alarm minute gets as far as opening the file, then the
    // minute sum overflows: nothing is shown or played, and since the next
    // ring time and the rings done stay as they were, the same happens at
    // every tick in that minute, day after day.
    files["doc.txt"] = FileAnswer{FileAnswer::Found, 0};
    const std::int64_t armed =
        arm_at(tidpunkt(0, 9, 0, 7), settings("10:00", "20", "99999999999", "doc.txt"));
    const std::vector<TickRecord> records = driver.run_until(tidpunkt(3, 0, 0));
    int ticks = 0;
    for (int dag = 0; dag < 3; ++dag) ticks += ticks_between(armed, tidpunkt(dag, 10, 0), tidpunkt(dag, 10, 1));
    ASSERT_EQ(records.size(), static_cast<std::size_t>(ticks));
    for (const TickRecord& r : records) {
        EXPECT_EQ(r.klocka, (ClockTime{10, 0}));
        EXPECT_EQ(r.actions, (AlarmActions{OpenFile{"doc.txt"}}));
    }
    // The rings left go down at each of these ticks although nothing rings. Here the three days
    // give 1, 2 and 2 ticks, so 20 - 5 = 15 are left while the rings done stay at 0.
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, "10:00", std::to_string(20 - ticks), "0"}));
}

// ----------------------------------------------------------- the clock

TEST(SimClockMapping, DropsSecondsAndWrapsDays) {
    EXPECT_EQ(plain_mapping(tidpunkt(0, 10, 0, 59, 999)), (ClockTime{10, 0}));
    EXPECT_EQ(plain_mapping(tidpunkt(0, 10, 1, 0)), (ClockTime{10, 1}));
    EXPECT_EQ(plain_mapping(tidpunkt(5, 0, 0, 30)), (ClockTime{0, 0}));
    // An instant before zero must wrap to the last minute of the previous day, not give a negative
    // time.
    EXPECT_EQ(plain_mapping(-1), (ClockTime{23, 59}));
}

TEST(SimClockMapping, TheEngineSeesWhatTheMappingShows) {
    // A clock one hour ahead of plain time rings at plain 09:00.
    AlarmEngine engine;
    SimClock clock(tidpunkt(0, 8, 0), [](std::int64_t ms) { return plain_mapping(ms + kTimme); });
    TickDriver driver(engine, clock, [](const std::string&) { return FileAnswer{FileAnswer::Found, 0}; });
    driver.arm(settings("10:00", "1"));
    const std::vector<TickRecord> rings = bara_ringningar(driver.run_until(tidpunkt(0, 12, 0)));
    ASSERT_FALSE(rings.empty());
    // The record keeps both views: ms is the plain instant of the tick, klocka the time the engine
    // was shown, one hour later.
    EXPECT_EQ(när(rings[0].ms), "0 09:00");
    EXPECT_EQ(rings[0].klocka, (ClockTime{10, 0}));
}

}  // namespace
}  // namespace ringvaka
