// The text operations of the core: number texts and clock-time texts.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/klocktid.h"
#include "printers.h"

namespace ringvaka {
namespace {

constexpr double kStörst = std::numeric_limits<double>::max();

// ---------------------------------------------------------------- talvärde

struct TalCase {
    std::string text;
    double value;
};
// Goes through visa because some texts hold tabs and line breaks that would upset the test output.
void PrintTo(const TalCase& c, std::ostream* os) { *os << visa(c.text); }


class Talvärde : public ::testing::TestWithParam<TalCase> {};

TEST_P(Talvärde, ReadsLeadingNumber) {
    // Compared exactly, so an error in the last bit fails. The sign of a zero is not checked,
    // since -0.0 equals 0.
    EXPECT_EQ(talvärde(GetParam().text), GetParam().value) << "text '" << GetParam().text << "'";
}

// Blanks, tabs and line feeds are skipped even inside the number: " 2 0 " is 20, "1\n0" is 10 and
// "- 5" is -5. A carriage return is not skipped, so "\r7" gives 0. Reading stops at the first
// character that does not fit, such as a comma or a second full stop, and keeps what came before.
// 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one below.
INSTANTIATE_TEST_SUITE_P(
    Table, Talvärde,
    ::testing::Values(
        TalCase{"", 0}, TalCase{"20", 20}, TalCase{" 2 0 ", 20}, TalCase{"20 gånger", 20},
        TalCase{"1.5", 1.5}, TalCase{"1,5", 1}, TalCase{"-3", -3}, TalCase{"+4", 4},
        TalCase{".5", 0.5}, TalCase{"abc", 0}, TalCase{"-", 0}, TalCase{"+", 0},
        TalCase{".", 0}, TalCase{"-.", 0}, TalCase{"5.", 5}, TalCase{"1.2.3", 1.2},
        TalCase{"- 5", -5}, TalCase{"\t\n7\n", 7}, TalCase{"1\n0", 10}, TalCase{"\r7", 0},
        TalCase{"007", 7}, TalCase{"0.000", 0}, TalCase{"-0.25x", -0.25},
        // No exponent and no radix prefix is read.
        TalCase{"1e3", 1}, TalCase{"2E+5", 2}, TalCase{"0x10", 0}, TalCase{"010", 10},
        TalCase{"inf", 0}, TalCase{"nan", 0},
        // Correctly rounded decimal reading.
        TalCase{"0.1", 0.1}, TalCase{"123456789012345678901234567890", 1.2345678901234568e29},
        TalCase{"9007199254740993", 9007199254740992.0}));

TEST(TalvärdeLong, SaturatesAtTheLargestFiniteDouble) {
    // 400 nines are close to 1e400, far above the largest double of about 1.8e308; the result must
    // stay finite, not become infinity.
    EXPECT_EQ(talvärde(std::string(400, '9')), kStörst);
    EXPECT_EQ(talvärde("-" + std::string(400, '9')), -kStörst);
    // Just above the largest double, below the point where it would round to it.
    EXPECT_EQ(talvärde("18" + std::string(307, '0')), kStörst);
}

TEST(TalvärdeLong, TinyValuesBecomeZero) {
    EXPECT_EQ(talvärde("0." + std::string(400, '0') + "1"), 0.0);
    // The 5 stands at decimal place 324, which gives the smallest positive double; that one must
    // not be flushed to zero.
    EXPECT_EQ(talvärde("0." + std::string(323, '0') + "5"), 5e-324);
}

TEST(TalvärdeLong, DigitsBeyondThoseKeptStillDecideTheRounding) {
    // 1 + 2^-53 lies exactly halfway between 1 and the next double; it rounds
    // to 1 (even), but anything above it, however far out, rounds up.
    const std::string half = "1.00000000000000011102230246251565404236316680908203125";
    // The next double after 1 is 1 + 2^-52.
    const double next = std::nextafter(1.0, 2.0);
    EXPECT_EQ(talvärde(half), 1.0);
    EXPECT_EQ(talvärde(half + std::string(2000, '0')), 1.0);
    // The deciding 1 comes more than 2000 digits after the full stop. A reader that dropped the
    // tail without noting a nonzero digit would return 1.
    EXPECT_EQ(talvärde(half + std::string(2000, '0') + "1"), next);
    // The blank is skipped and the digit after it still belongs to the number, so this rounds up
    // as well.
    EXPECT_EQ(talvärde(half + std::string(2000, '0') + " 1"), next);
    // The same with digits before the full stop: 2^53 + 1 is halfway too.
    const std::string zeros(1000, '0');
    EXPECT_EQ(talvärde("9007199254740993." + zeros), 9007199254740992.0);
    // The neighbours are 9007199254740992 and 9007199254740994. The exact half goes to the first,
    // which is even, and the far-off 1 tips it to the second.
    EXPECT_EQ(talvärde("9007199254740993." + zeros + "1"), 9007199254740994.0);
}

TEST(TalvärdeLong, ReadsAVeryLongTextInOnePass) {
    std::string text(20'000'000, '7');
    // Replaces the sixth digit, leaving 77777 before the full stop.
    text[5] = '.';
    // The expected value is written with twelve decimals, so a difference of a few units in the
    // last place is accepted.
    EXPECT_DOUBLE_EQ(talvärde(text), 77777.777777777777);
    // Skipping blanks must stay linear too: the one digit follows 19,999,999 of them.
    std::string blanks(20'000'000, ' ');
    blanks.back() = '3';
    EXPECT_EQ(talvärde(blanks), 3);
}

TEST(TalvärdeLocale, IgnoresADecimalCommaLocale) {
    // Locale names differ between systems; the first one that setlocale accepts is used.
    const char* names[] = {"sv_SE.UTF-8", "sv_SE.utf8", "de_DE.UTF-8", "de_DE.utf8", "sv_SE",
                           "Swedish_Sweden.1252", "German_Germany.1252"};
    const char* set = nullptr;
    for (const char* n : names) {
        if ((set = std::setlocale(LC_ALL, n)) != nullptr) break;
    }
    if (!set) GTEST_SKIP() << "no locale with a decimal comma installed";
    // The results are collected first and checked after the locale is set back, so gtest's
    // messages and later tests do not run with a decimal comma.
    const double v = talvärde("1.5");
    const double comma = talvärde("1,5");
    const std::string text = taltext(2.25);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(comma, 1);
    EXPECT_EQ(text, "2.25");
}

// ------------------------------------------------------------------ heltal

struct HeltalCase {
    std::string text;
    std::optional<std::int32_t> value;  // nothing: must fail
};
void PrintTo(const HeltalCase& c, std::ostream* os) { *os << visa(c.text); }


class Heltal : public ::testing::TestWithParam<HeltalCase> {};

TEST_P(Heltal, ReadsStrictWholeNumber) {
    const Result<std::int32_t> r = heltal(GetParam().text);
    if (GetParam().value) {
        // Asserted, because the value is read on the next line and exists only on success.
        ASSERT_TRUE(r.ok()) << "text '" << GetParam().text << "'";
        EXPECT_EQ(r.value(), *GetParam().value);
    } else {
        ASSERT_FALSE(r.ok()) << "text '" << GetParam().text << "'";
        // A number too large for 32 bits is reported as NotAWholeNumber as well; SumOutOfRange
        // does not come from here.
        EXPECT_EQ(r.error(), CoreError::NotAWholeNumber);
    }
}

// Stricter than talvärde: blanks and tabs may stand at the ends but not inside, so "- 5" and "1 2"
// fail, and a line feed fails anywhere. 4294967297 is 2^32 + 1 and would wrap round to 1 if
// overflow went unseen. Leading zeros do not count towards the size: 25 digits ending in 42 are
// still 42. The lowest value is written as -2147483647 - 1 because 2147483648 alone does not fit a
// 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Table, Heltal,
    ::testing::Values(
        HeltalCase{"09", 9}, HeltalCase{" 9", 9}, HeltalCase{"9 ", 9}, HeltalCase{"5 ", 5},
        HeltalCase{"-1", -1}, HeltalCase{"+5", 5}, HeltalCase{"\t7\t", 7}, HeltalCase{"00", 0},
        HeltalCase{":1", {}}, HeltalCase{"1:", {}}, HeltalCase{"", {}}, HeltalCase{"  ", {}},
        HeltalCase{"ab", {}}, HeltalCase{"-", {}}, HeltalCase{"+", {}}, HeltalCase{"- 5", {}},
        HeltalCase{"1 2", {}}, HeltalCase{"1.", {}}, HeltalCase{"\n5", {}},
        HeltalCase{"1e1", {}}, HeltalCase{"--1", {}}, HeltalCase{"å", {}},
        // 32 bits, and no wrapping on long runs of digits.
        HeltalCase{"2147483647", 2147483647}, HeltalCase{"-2147483648", -2147483647 - 1},
        HeltalCase{"2147483648", {}}, HeltalCase{"-2147483649", {}},
        HeltalCase{"4294967297", {}}, HeltalCase{"99999999999999999999999", {}},
        HeltalCase{"0000000000000000000000042", 42}));

// ----------------------------------------------------------------- taltext

struct TaltextCase {
    double value;
    std::string text;
};
void PrintTo(const TaltextCase& c, std::ostream* os) { *os << c.value; }


class Taltext : public ::testing::TestWithParam<TaltextCase> {};

TEST_P(Taltext, WritesNumberText) { EXPECT_EQ(taltext(GetParam().value), GetParam().text); }

// Large and small values are written out in full, never with an exponent: 1e20 takes 21 digits and
// 1e-5 becomes 0.00001. Negative zero loses its sign, and a value that is not a number is written
// as "0".
INSTANTIATE_TEST_SUITE_P(
    Table, Taltext,
    ::testing::Values(TaltextCase{0, "0"}, TaltextCase{20, "20"}, TaltextCase{-2, "-2"},
                      TaltextCase{19, "19"}, TaltextCase{-1, "-1"}, TaltextCase{-0.0, "0"},
                      TaltextCase{1.5, "1.5"}, TaltextCase{-0.5, "-0.5"},
                      TaltextCase{0.1, "0.1"}, TaltextCase{1e20, "100000000000000000000"},
                      TaltextCase{1e-5, "0.00001"}, TaltextCase{2147483648.0, "2147483648"},
                      TaltextCase{std::nan(""), "0"}));

TEST(TaltextRoundTrip, ReadsBackToTheSameValue) {
    // The values include results such as 0.1 - 1, whose shortest exact text is long, and both ends
    // of the double range, where a fixed number of decimals would lose the value.
    for (double v : {0.1, 2.5 - 1, 0.1 - 1, 1.0 / 3, -2.0 / 3, 5e-324, 1e300, kStörst, -kStörst,
                     123456789.125, 9007199254740993.0}) {
        SCOPED_TRACE(v);
        const std::string s = taltext(v);
        // An exponent would break the round trip, since talvärde stops at the letter: "1e3" reads
        // as 1.
        EXPECT_EQ(s.find_first_not_of("-0123456789."), std::string::npos) << s;
        EXPECT_EQ(talvärde(s), v);
    }
    // Infinity has no digits to write, so it takes the text of the largest finite value.
    EXPECT_EQ(taltext(std::numeric_limits<double>::infinity()), taltext(kStörst));
}

// --------------------------------------------------------- normalisera_tid

struct NormCase {
    std::string typed;
    std::string normal;
};
void PrintTo(const NormCase& c, std::ostream* os) { *os << visa(c.typed); }


class NormaliseraTid : public ::testing::TestWithParam<NormCase> {};

TEST_P(NormaliseraTid, KeepsFirstTwoAndLastTwoCharacters) {
    EXPECT_EQ(normalisera_tid(GetParam().typed), GetParam().normal);
}

// Whatever stands between the two ends is replaced by one colon: "10h30" becomes "10:30" and
// "10:30:00" loses its middle part. The ends are counted in UTF-8 characters, not bytes: "ö1234€"
// keeps "ö1" and "4€", which are three and four bytes long.
INSTANTIATE_TEST_SUITE_P(
    Table, NormaliseraTid,
    ::testing::Values(NormCase{"10:00", "10:00"}, NormCase{"10.30", "10:30"},
                      NormCase{"10h30", "10:30"}, NormCase{"10:30:00", "10:00"},
                      NormCase{" 9:30", " 9:30"}, NormCase{"ab:cd", "ab:cd"},
                      NormCase{"åå:ää", "åå:ää"}, NormCase{"ååxää", "åå:ää"},
                      NormCase{"ö1234€", "ö1:4€"}, NormCase{"1😀:😀2", "1😀:😀2"}));

TEST(AntalTecken, EndsOfMalformedTextStayWithinTheText) {
    // A three-byte sequence that lacks its last byte: the result must not reach past the end for
    // it.
    EXPECT_EQ(första_två_tecken("\xE2\x82"), "\xE2\x82");
    // A cut-off sequence is one character per byte.
    EXPECT_EQ(sista_två_tecken("ab\xF0\x9F"), "\xF0\x9F");
    // C0 80 is not valid UTF-8, so its two bytes count as two characters and the a is left out.
    // The literal is split because a is a hex digit and would otherwise be taken into the escape.
    EXPECT_EQ(första_två_tecken("\xC0\x80" "a"), "\xC0\x80");
    EXPECT_EQ(sista_två_tecken("a"), "a");
    EXPECT_EQ(första_två_tecken(""), "");
    // With a single character the first two and last two overlap, so it appears on both sides.
    EXPECT_EQ(normalisera_tid("a"), "a:a");
}

// ------------------------------------------------------- läs_klocktid etc.

struct LäsCase {
    std::string text;
    std::optional<ClockTime> time;
};
void PrintTo(const LäsCase& c, std::ostream* os) { *os << visa(c.text); }


class LäsKlocktid : public ::testing::TestWithParam<LäsCase> {};

TEST_P(LäsKlocktid, ReadsTimeOfDayOrNone) {
    // Optionals are compared whole, so a time where none is expected fails just like a wrong time.
    EXPECT_EQ(läs_klocktid(GetParam().text), GetParam().time) << "text '" << GetParam().text << "'";
}

// Each side of the colon takes one or two characters, a blank or tab among them: " 9:30" and "12:3
// " are read, "100:30" and "10:030" are not. Signs are refused, so "+1:30" gives nothing although
// heltal accepts "+5". Unlike normalisera_tid, this reader does not drop a middle part: "10:30:00"
// fails.
INSTANTIATE_TEST_SUITE_P(
    Table, LäsKlocktid,
    ::testing::Values(
        LäsCase{"10:00", ClockTime{10, 0}}, LäsCase{" 9:30", ClockTime{9, 30}},
        LäsCase{"9:30", ClockTime{9, 30}}, LäsCase{"12:3 ", ClockTime{12, 3}},
        LäsCase{"00:00", ClockTime{0, 0}}, LäsCase{"23:59", ClockTime{23, 59}},
        LäsCase{"0:0", ClockTime{0, 0}}, LäsCase{"\t7:\t5", ClockTime{7, 5}},
        LäsCase{"24:00", {}}, LäsCase{"10:60", {}}, LäsCase{"ab:cd", {}}, LäsCase{"-1:30", {}},
        LäsCase{"--:--", {}}, LäsCase{"10:30:00", {}}, LäsCase{"", {}}, LäsCase{"1000", {}},
        LäsCase{":30", {}}, LäsCase{"10:", {}}, LäsCase{"  :30", {}}, LäsCase{"1 0:30", {}},
        LäsCase{"100:30", {}}, LäsCase{"10:030", {}}, LäsCase{"+1:30", {}},
        LäsCase{"1.:30", {}}, LäsCase{"åå:ää", {}}, LäsCase{"10:00\n", {}}));

TEST(Klocktid, WritesTwoDigitsOnEachSide) {
    EXPECT_EQ(klocktid(7, 5), "07:05");
    EXPECT_EQ(klocktid(0, 0), "00:00");
    EXPECT_EQ(klocktid(23, 59), "23:59");
    EXPECT_EQ(klocktid(10, 0), "10:00");
    // Every time of day reads back as itself.
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            // Asserted, so a fault stops at the first bad time instead of being reported up to
            // 1440 times.
            ASSERT_EQ(läs_klocktid(klocktid(h, m)), (ClockTime{h, m}));
        }
    }
}

TEST(SammaKlockslag, ComparesHourAndMinute) {
    EXPECT_TRUE(samma_klockslag(ClockTime{10, 0}, ClockTime{10, 0}));
    EXPECT_FALSE(samma_klockslag(ClockTime{10, 0}, ClockTime{10, 1}));
    EXPECT_FALSE(samma_klockslag(ClockTime{10, 0}, ClockTime{11, 0}));
    EXPECT_TRUE(samma_klockslag(*läs_klocktid("00:00"), ClockTime{0, 0}));
}

// ---------------------------------------------------------- nästa_klocktid

struct NästaCase {
    std::string t;
    std::string intervall;
    // Rows give either a text or a CoreError; both convert to a Result.
    Result<ClockTimeText> result;
};
// The interval is cut at 16 bytes because one row uses 400 nines.
void PrintTo(const NästaCase& c, std::ostream* os) {
    *os << visa(c.t) << " + " << visa(c.intervall, 16);
}


class NästaKlocktid : public ::testing::TestWithParam<NästaCase> {};

TEST_P(NästaKlocktid, AdvancesByTheInterval) {
    const NästaCase& c = GetParam();
    const Result<ClockTimeText> r = nästa_klocktid(c.t, c.intervall);
    // Both must agree on success before the lines below may read a value or an error.
    ASSERT_EQ(r.ok(), c.result.ok()) << "'" << c.t << "' + '" << c.intervall << "'";
    if (r.ok()) EXPECT_EQ(r.value(), c.result.value());
    else EXPECT_EQ(r.error(), c.result.error());
}

// The interval is added to the minutes and the sum is rounded, halves to even: 1 + 1.5 is 2.5 and
// gives 10:02, where rounding the interval first would give 10:03. The 32-bit limit applies to the
// rounded sum: 59 + 2147483588 is exactly 2147483647 and passes, while 2147483647.5 rounds up
// beyond it. Whole hours are then carried and the day wraps: 2147483647 minutes leave 127 after
// full days, so 23:59 becomes 01:07. An interval without a number counts as 0, whereas letters in
// the time are an error.
INSTANTIATE_TEST_SUITE_P(
    Table, NästaKlocktid,
    ::testing::Values(
        NästaCase{"10:00", "1", ClockTimeText("10:01")},
        NästaCase{"10:59", "1", ClockTimeText("11:00")},
        NästaCase{"23:59", "1", ClockTimeText("00:00")},
        NästaCase{"23:30", "45", ClockTimeText("00:15")},
        NästaCase{"09:55", "10", ClockTimeText("10:05")},
        NästaCase{" 9:30", "10", ClockTimeText("09:40")},
        NästaCase{"10:00", "0", ClockTimeText("10:00")},
        NästaCase{"10:00", "abc", ClockTimeText("10:00")},
        NästaCase{"10:00", "1.5", ClockTimeText("10:02")},
        NästaCase{"10:01", "1.5", ClockTimeText("10:02")},
        NästaCase{"10:00", "0.5", ClockTimeText("10:00")},
        NästaCase{"10:00", "2.5", ClockTimeText("10:02")},
        NästaCase{"10:00", "2.51", ClockTimeText("10:03")},
        NästaCase{"00:05", "60", ClockTimeText("01:05")},
        NästaCase{"00:00", "5", ClockTimeText("00:05")},
        NästaCase{"10:00", " 1 5", ClockTimeText("10:15")},
        // Sums of 120 and more carry whole hours; sums below 0 borrow them.
        NästaCase{"10:00", "90", ClockTimeText("11:30")},
        NästaCase{"10:45", "90", ClockTimeText("12:15")},
        NästaCase{"10:00", "150", ClockTimeText("12:30")},
        NästaCase{"22:00", "150", ClockTimeText("00:30")},
        NästaCase{"10:00", "1440", ClockTimeText("10:00")},
        NästaCase{"10:00", "-1", ClockTimeText("09:59")},
        NästaCase{"00:00", "-1", ClockTimeText("23:59")},
        NästaCase{"10:00", "-1500", ClockTimeText("09:00")},
        NästaCase{"00:00", "-2147483648", ClockTimeText("21:52")},
        NästaCase{"23:59", "2147483588", ClockTimeText("01:07")},
        // Parts that are not whole numbers, and sums outside 32 bits.
        NästaCase{"ab:cd", "1", CoreError::NotAWholeNumber},
        NästaCase{"10:cd", "1", CoreError::NotAWholeNumber},
        NästaCase{"åå:ää", "1", CoreError::NotAWholeNumber},
        NästaCase{"10:00", "99999999999", CoreError::SumOutOfRange},
        NästaCase{"10:00", "-99999999999", CoreError::SumOutOfRange},
        NästaCase{"00:00", "2147483647.5", CoreError::SumOutOfRange},
        NästaCase{"00:00", "2147483646.5", ClockTimeText("02:06")},
        NästaCase{"00:00", "-2147483648.5", ClockTimeText("21:52")},
        NästaCase{"10:00", std::string(400, '9'), CoreError::SumOutOfRange}));

TEST(NästaKlocktidProperty, EveryResultReadsBackAsATimeOfDay) {
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            // Covers steps just under and over one and two hours, in both directions, and one of
            // more than half a day.
            for (const char* i : {"1", "7", "59", "61", "119", "121", "-59", "-61", "1000"}) {
                const Result<ClockTimeText> r = nästa_klocktid(klocktid(h, m), i);
                ASSERT_TRUE(r.ok());
                // Checked before the substr calls below, which throw when the start lies beyond
                // the end of the text.
                ASSERT_EQ(r.value().size(), 5u);
                ASSERT_TRUE(läs_klocktid(r.value())) << klocktid(h, m) << " + " << i;
                // Each half must also read as a strict whole number, because nästa_klocktid
                // refuses a time whose parts do not; a result can thus serve as the start of the
                // next step.
                ASSERT_TRUE(heltal(r.value().substr(0, 2)).ok());
                ASSERT_TRUE(heltal(r.value().substr(3, 2)).ok());
            }
        }
    }
}

}  // namespace
}  // namespace ringvaka
