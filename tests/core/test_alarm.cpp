// The alarm engine driven directly: arming and its checks, disarming, and
// single ticks with given clock times.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/alarm.h"
#include "printers.h"

namespace ringvaka {
namespace {

using namespace action;

// A file system of a few named files; every question is recorded.
struct FakeFiles {
    std::map<std::string, FileAnswer> answers;  // missing paths: NotFound
    // Paths in the order asked, repeats included; tests clear it to look at one step alone.
    std::vector<std::string> asked;

    // The returned function holds a pointer to this object, so the FakeFiles must outlive it and
    // stay where it is.
    FilePresenceTest test() {
        return [this](const std::string& path) {
            // Recorded before the lookup, so a question about a missing path counts too.
            asked.push_back(path);
            const auto it = answers.find(path);
            return it == answers.end() ? FileAnswer{FileAnswer::NotFound, 0} : it->second;
        };
    }
};

const FileAnswer kFound{FileAnswer::Found, 0};

// Rings at 10:00, 20 times, one minute apart, with no file to open. Tests change single fields of
// this.
AlarmSettings defaults() { return AlarmSettings{"ring.wav", "10:00", "20", "1", ""}; }

// gtest builds a new fixture for each test, so every test starts with an engine that was never
// armed.
class Engine : public ::testing::Test {
protected:
    // Without this answer the default sound would be NotFound and arming would end in a warning.
    Engine() { files.answers["ring.wav"] = kFound; }

    // Arms and expects success.
    void arm(const AlarmSettings& s) {
        // The ASSERT macros return from this helper only; after a failure here the calling test
        // still goes on.
        const ArmOutcome out = engine.aktivera_alarm(s, files.test());
        ASSERT_FALSE(out.failure);
        // A refusal with a warning also has no failure number, but it carries one action. The two
        // expected here are SetAlarmTime and ShowArmed.
        ASSERT_EQ(out.actions.size(), 2u);
        ASSERT_TRUE(engine.schedule().aktiv);
    }
    AlarmActions tick(int h, int m) { return engine.kontrollera_alarm(ClockTime{h, m}, files.test()); }

    FakeFiles files;
    AlarmEngine engine;
};

// ------------------------------------------------------------------ arming

TEST(WarningTexts, AreTheProgramsOwnBytes) {
    // Written as UTF-8 bytes so that a source saved in another encoding shows.
    EXPECT_STREQ(kIngenLjudfil, "Du m\xC3\xA5ste v\xC3\xA4lja en ljudfil att spela upp!");
    EXPECT_STREQ(kFelLjudsökväg, "S\xC3\xB6kv\xC3\xA4gen till ljudfilen \xC3\xA4r felaktig!");
    EXPECT_STREQ(kTidKort, "Du har inte angett tiden p\xC3\xA5 r\xC3\xA4tt s\xC3\xA4tt.");
    // Differs from kTidKort in the last character alone, '!' for '.', so only an exact comparison
    // tells the two warnings apart.
    EXPECT_STREQ(kTidFel, "Du har inte angett tiden p\xC3\xA5 r\xC3\xA4tt s\xC3\xA4tt!");
    // Written as a number so that a changed constant fails here; the expected ShowArmed actions
    // below repeat the same figure.
    EXPECT_EQ(kTickPeriodMs, 35535);
}

// One row sets exactly one of warning, failure and armed_time, and that choice selects the branch
// of the test that checks it.
struct ArmCase {
    const char* name;
    AlarmSettings settings;
    FileAnswer sound;           // the presence test's answer for the sound
    const char* warning;        // expected warning, or nullptr
    std::optional<int> failure; // expected failure number
    const char* armed_time;     // expected normalised time when it arms
};

void PrintTo(const ArmCase& c, std::ostream* os) { *os << c.name; }

class Arming : public ::testing::TestWithParam<ArmCase> {};

TEST_P(Arming, ChecksInOrderAndArmsOrChangesNothing) {
    const ArmCase& c = GetParam();
    FakeFiles files;
    // Registered even when the name is empty. The EmptySound rows thus have a sound that would be
    // Found, and their warning can come only from the name being empty.
    files.answers[c.settings.ljud] = c.sound;
    AlarmEngine engine;
    // The state of an engine never armed, which a refused arming must leave as it was.
    const AlarmSchedule before = engine.schedule();

    const ArmOutcome out = engine.aktivera_alarm(c.settings, files.test());

    if (c.warning) {
        // The whole outcome is compared, so an extra action beside the warning, or a failure
        // number with it, also fails.
        EXPECT_EQ(out, (ArmOutcome{{ShowWarning{c.warning}}, std::nullopt}));
        EXPECT_EQ(engine.schedule(), before);
    } else if (c.failure) {
        // A presence test that fails gives no warning: its error number, 53 for instance, comes
        // back as the failure and the action list stays empty.
        EXPECT_EQ(out, (ArmOutcome{{}, c.failure}));
        EXPECT_EQ(engine.schedule(), before);
    } else {
        const std::string t = c.armed_time;
        EXPECT_EQ(out, (ArmOutcome{{SetAlarmTime{t}, ShowArmed{t, "0", 35535}}, std::nullopt}));
        // kvar starts as the typed text, not as a number: " 2 0 st" is stored unchanged until the
        // first ring counts it down.
        EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, t, c.settings.upprepa, "0"}));
        // Of the settings only tid is rewritten, for instance "10.30" to "10:30"; the others are
        // kept as typed.
        AlarmSettings kept = c.settings;
        kept.tid = t;
        EXPECT_EQ(engine.settings(), kept);
    }
    // The sound is asked about only once it is named, and nothing else is.
    const std::vector<std::string> expected_questions =
        c.settings.ljud.empty() ? std::vector<std::string>{} : std::vector{c.settings.ljud};
    // This also shows that fil is not looked up when arming: TextsKeptAsTyped names a doc.txt that
    // the fake does not have, and it still arms.
    EXPECT_EQ(files.asked, expected_questions);
}

const FileAnswer kMissing{FileAnswer::NotFound, 0};

// The rows fix the order of the checks: empty name, presence of the sound, length of the time,
// then its value. Length counts characters: "åå:ä" has seven bytes but four characters and is too
// short. Hour and minute come from the first two and last two characters, so "2 5:00" arms as "2
// :00" while "10:0060" is refused for minute 60. Hour 24 and minute 60 are refused, but letters
// and "-1" get through.
INSTANTIATE_TEST_SUITE_P(
    Table, Arming,
    ::testing::Values(
        ArmCase{"Defaults", defaults(), kFound, nullptr, {}, "10:00"},
        ArmCase{"EmptySound", {"", "10:00", "20", "1", ""}, kFound, kIngenLjudfil, {}, nullptr},
        ArmCase{"EmptySoundBeatsBadTime", {"", "9:30", "20", "1", ""}, kFound, kIngenLjudfil, {},
                nullptr},
        ArmCase{"MissingSound", {"x.wav", "10:00", "20", "1", ""}, kMissing, kFelLjudsökväg, {},
                nullptr},
        ArmCase{"MissingSoundBeatsBadTime", {"x.wav", "99:99", "20", "1", ""}, kMissing,
                kFelLjudsökväg, {}, nullptr},
        ArmCase{"PresenceTestFails", {"x.wav", "10:00", "20", "1", ""},
                FileAnswer{FileAnswer::Failed, 53}, nullptr, 53, nullptr},
        ArmCase{"PresenceFailureBeatsBadTime", {"x.wav", "9:3", "20", "1", ""},
                FileAnswer{FileAnswer::Failed, 5}, nullptr, 5, nullptr},
        ArmCase{"FourCharacters", {"a.wav", "9:30", "20", "1", ""}, kFound, kTidKort, {}, nullptr},
        ArmCase{"EmptyTime", {"a.wav", "", "20", "1", ""}, kFound, kTidKort, {}, nullptr},
        ArmCase{"FourCharactersSevenBytes", {"a.wav", "åå:ä", "20", "1", ""}, kFound, kTidKort,
                {}, nullptr},
        ArmCase{"Hour24", {"a.wav", "24:00", "20", "1", ""}, kFound, kTidFel, {}, nullptr},
        ArmCase{"Minute60", {"a.wav", "10:60", "20", "1", ""}, kFound, kTidFel, {}, nullptr},
        ArmCase{"HourFromFirstTwoOnly", {"a.wav", "2 5:00", "20", "1", ""}, kFound, nullptr, {},
                "2 :00"},
        ArmCase{"MinuteFromLastTwoOnly", {"a.wav", "10:0060", "20", "1", ""}, kFound, kTidFel, {},
                nullptr},
        ArmCase{"FullStop", {"a.wav", "10.30", "20", "1", ""}, kFound, nullptr, {}, "10:30"},
        ArmCase{"LeadingBlank", {"a.wav", " 9:30", "20", "1", ""}, kFound, nullptr, {}, " 9:30"},
        ArmCase{"Seconds", {"a.wav", "10:30:00", "20", "1", ""}, kFound, nullptr, {}, "10:00"},
        ArmCase{"Letters", {"a.wav", "ab:cd", "20", "1", ""}, kFound, nullptr, {}, "ab:cd"},
        ArmCase{"NegativeHour", {"a.wav", "-1:30", "20", "1", ""}, kFound, nullptr, {}, "-1:30"},
        ArmCase{"LettersCountAsCharacters", {"a.wav", "åå:ää", "x", "y", "f"}, kFound, nullptr,
                {}, "åå:ää"},
        ArmCase{"TextsKeptAsTyped", {"a.wav", "07:05", " 2 0 st", "1,5", "doc.txt"}, kFound,
                nullptr, {}, "07:05"}),
    [](const ::testing::TestParamInfo<ArmCase>& info) { return std::string(info.param.name); });

TEST_F(Engine, AFailedArmingWhileArmedLeavesTheScheduleAlone) {
    arm(defaults());
    // Ringing once moves the schedule to 10:01 with 19 left and 1 done, so it differs from a
    // freshly armed one and a reset by the failed arming would show.
    ASSERT_FALSE(tick(10, 0).empty());
    const AlarmSchedule armed = engine.schedule();
    const AlarmSettings kept = engine.settings();

    AlarmSettings bad = defaults();
    bad.tid = "25:00";
    // "25:00" has five characters, so it passes the length check and is refused for its hour.
    EXPECT_EQ(engine.aktivera_alarm(bad, files.test()).actions,
              (AlarmActions{ShowWarning{kTidFel}}));
    EXPECT_EQ(engine.schedule(), armed);
    EXPECT_EQ(engine.settings(), kept);
}

// ---------------------------------------------------------- disarming

TEST_F(Engine, DisarmingKeepsTheScheduleAndArmingAgainStartsOver) {
    arm(defaults());
    // Two rings take the time from 10:00 to 10:02, kvar from 20 to 18 and utfört from 0 to 2.
    tick(10, 0);
    tick(10, 1);
    EXPECT_EQ(engine.avaktivera_alarm(), (AlarmActions{ShowIdle{}}));
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{false, "10:02", "18", "2"}));
    // 10:02 is still the stored ring time, so aktiv being false is what keeps this tick silent.
    EXPECT_TRUE(tick(10, 2).empty());

    const ArmOutcome again = engine.aktivera_alarm(defaults(), files.test());
    EXPECT_EQ(again.actions, (AlarmActions{SetAlarmTime{"10:00"}, ShowArmed{"10:00", "0", 35535}}));
    // Nothing carries over from the earlier run: time and both counts start afresh.
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, "10:00", "20", "0"}));
}

// ---------------------------------------------------------------- ticks

TEST_F(Engine, IdleOrNonMatchingTicksDoNothing) {
    EXPECT_TRUE(tick(10, 0).empty());  // never armed
    AlarmSettings s = defaults();
    // Names a file so that a tick which looked for it without ringing would leave a question in
    // asked.
    s.fil = "doc.txt";
    arm(s);
    // Arming has already asked about the sound; drop that so the last check sees the ticks alone.
    files.asked.clear();
    const AlarmSchedule before = engine.schedule();
    // One minute to either side, the same time twelve hours later, and midnight.
    for (const ClockTime t : {ClockTime{9, 59}, ClockTime{10, 1}, ClockTime{22, 0}, ClockTime{0, 0}}) {
        EXPECT_TRUE(engine.kontrollera_alarm(t, files.test()).empty());
    }
    EXPECT_EQ(engine.schedule(), before);
    EXPECT_TRUE(files.asked.empty());
}

TEST_F(Engine, RingSequenceComesInItsOrder) {
    files.answers["doc.txt"] = kFound;
    AlarmSettings s = defaults();
    s.fil = "doc.txt";
    arm(s);
    // The order is part of the contract: the file, the new ring time, the sound, then the count.
    EXPECT_EQ(tick(10, 0), (AlarmActions{OpenFile{"doc.txt"}, ShowNextRing{"10:01"},
                                          PlaySound{"ring.wav"}, ShowRingsDone{"1"}}));
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, "10:01", "19", "1"}));
    // Later rings of the run open nothing.
    EXPECT_EQ(tick(10, 1), (AlarmActions{ShowNextRing{"10:02"}, PlaySound{"ring.wav"},
                                          ShowRingsDone{"2"}}));
}

struct FileCase {
    const char* name;
    std::string fil;
    std::optional<FileAnswer> answer;  // nothing: not in the file system
    // opened implies asked; an empty name gives neither.
    bool opened;
    bool asked;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from Engine.
class FileAtFirstRing : public Engine, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileAtFirstRing, OpensOnlyAFileThatIsFound) {
    const FileCase& c = GetParam();
    // With no answer the path stays out of the map and the fake reports NotFound.
    if (c.answer) files.answers[c.fil] = *c.answer;
    AlarmSettings s = defaults();
    s.fil = c.fil;
    arm(s);
    files.asked.clear();
    const AlarmActions out = tick(10, 0);
    // The ring itself is the same in all rows; a file that is missing or cannot be checked does
    // not hold back the sound.
    AlarmActions expected{ShowNextRing{"10:01"}, PlaySound{"ring.wav"}, ShowRingsDone{"1"}};
    if (c.opened) expected.insert(expected.begin(), OpenFile{c.fil});
    EXPECT_EQ(out, expected);
    // The sound is absent from the expected questions: it is looked up when arming, not again when
    // ringing.
    EXPECT_EQ(files.asked, c.asked ? std::vector<std::string>{c.fil} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileAtFirstRing,
    ::testing::Values(FileCase{"Found", "doc.txt", kFound, true, true},
                      FileCase{"NotFound", "gone.txt", std::nullopt, false, true},
                      FileCase{"Failed", "bad.txt", FileAnswer{FileAnswer::Failed, 3}, false, true},
                      FileCase{"Empty", "", std::nullopt, false, false}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(Engine, FailureWhileAdvancingEndsTheTickSilently) {
    // 10 + 99999999999 does not fit 32 bits.
    files.answers["doc.txt"] = kFound;
    // kvar is counted down before the time is advanced, so the failed sum still leaves 19, while
    // the ring time and utfört stay at 10:00 and 0.
    AlarmSettings s = defaults();
    s.intervall = "99999999999";
    s.fil = "doc.txt";
    arm(s);
    EXPECT_EQ(tick(10, 0), (AlarmActions{OpenFile{"doc.txt"}}));
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, "10:00", "19", "0"}));
    // The next ring time did not move, so a second tick in the minute tries again.
    EXPECT_EQ(tick(10, 0), (AlarmActions{OpenFile{"doc.txt"}}));
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, "10:00", "18", "0"}));

    s.fil = "";
    // Arming again puts kvar back to 20. With no file to open the tick returns nothing, yet kvar
    // still drops to 19: an empty list does not mean an unchanged schedule.
    arm(s);
    EXPECT_TRUE(tick(10, 0).empty());
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, "10:00", "19", "0"}));
}

TEST_F(Engine, LastRingOfARunGoesBackToTheAlarmTimeEvenWhenTheIntervalIsBad) {
    // The run's end does not advance, so an interval that cannot be used
    // does not matter there.
    AlarmSettings s = defaults();
    // A count of 1 makes the first ring also the last of its run.
    s.upprepa = "1";
    s.intervall = "99999999999";
    arm(s);
    EXPECT_EQ(tick(10, 0), (AlarmActions{ShowNextRing{"10:00"}, PlaySound{"ring.wav"},
                                          ShowRingsDone{"1"}}));
    // kvar is the typed "1" again, but utfört stays at 1 rather than going back to 0.
    EXPECT_EQ(engine.schedule(), (AlarmSchedule{true, "10:00", "1", "1"}));
}

struct CountCase {
    const char* name;
    std::string upprepa;
    std::vector<std::string> kvar;  // kvar after each of the first rings
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class RepeatCounts : public Engine, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RepeatCounts, KvarIsCountedDownAsText) {
    const CountCase& c = GetParam();
    AlarmSettings s = defaults();
    s.upprepa = c.upprepa;
    s.intervall = "0";  // stay at 10:00 so every tick rings
    arm(s);
    for (std::size_t i = 0; i < c.kvar.size(); ++i) {
        // Puts the index of the ring into any failure message from this round.
        SCOPED_TRACE(i);
        ASSERT_FALSE(tick(10, 0).empty());
        EXPECT_EQ(engine.schedule().kvar, c.kvar[i]);
        // utfört counts on across runs: with "3" the fourth ring gives utfört 4 while kvar is 2 in
        // the second run.
        EXPECT_EQ(engine.schedule().utfört, std::to_string(i + 1));
    }
}

// On reaching exactly zero kvar becomes the typed text again: "3" gives 2, 1, then 3, and "2
// gånger" gives 1, then "2 gånger". A count that steps past zero never restarts: "2.5" goes 0.5,
// -0.5, -1.5, and "0" begins at -1. "1e3" reads as 1, so each ring ends a run.
INSTANTIATE_TEST_SUITE_P(
    Table, RepeatCounts,
    ::testing::Values(CountCase{"Three", "3", {"2", "1", "3", "2"}},
                      CountCase{"One", "1", {"1", "1", "1"}},
                      CountCase{"Zero", "0", {"-1", "-2", "-3"}},
                      CountCase{"Negative", "-2", {"-3", "-4"}},
                      CountCase{"NoNumber", "abc", {"-1", "-2"}},
                      CountCase{"Fraction", "2.5", {"1.5", "0.5", "-0.5", "-1.5"}},
                      CountCase{"TypedWithWords", "2 gånger", {"1", "2 gånger", "1"}},
                      CountCase{"Exponent", "1e3", {"1e3", "1e3"}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ringvaka
