// The text rules: one character of UTF-8 text, character counts, case
// folding and the file-name wildcards.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "core/tecken.h"

namespace ringvaka {
namespace {

// A case's texts as printable ASCII, each other byte as \xNN: the names of
// the cases stay the same from one run to the next.
std::string shown(const std::string& text) {
    std::string out = "'";
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += ch;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out + "'";
}

struct LäsCase {
    std::string text;
    std::size_t i;
    Tecken väntat;
};

void PrintTo(const LäsCase& c, std::ostream* os) { *os << shown(c.text) << " at " << c.i; }

class LäsTecken : public ::testing::TestWithParam<LäsCase> {};

TEST_P(LäsTecken, ReadsOneWholeSequenceOrOneByte) {
    const LäsCase& c = GetParam();
    const Tecken t = läs_tecken(c.text, c.i);
    EXPECT_EQ(static_cast<std::uint32_t>(t.kod), static_cast<std::uint32_t>(c.väntat.kod));
    EXPECT_EQ(t.längd, c.väntat.längd);
    EXPECT_EQ(t.giltigt, c.väntat.giltigt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LäsTecken,
    ::testing::Values(LäsCase{"a", 0, {'a', 1, true}}, LäsCase{"xå", 1, {0xE5, 2, true}},
                      LäsCase{"€", 0, {0x20AC, 3, true}}, LäsCase{"😀", 0, {0x1F600, 4, true}},
                      LäsCase{"\xF4\x8F\xBF\xBF", 0, {0x10FFFF, 4, true}},
                      // Overlong forms, surrogates, beyond U+10FFFF, cut off,
                      // a lone continuation byte: one byte each.
                      LäsCase{"\xC0\x80", 0, {0xC0, 1, false}}, LäsCase{"\xC0\x80", 1, {0x80, 1, false}},
                      LäsCase{"\xE0\x80\x80", 0, {0xE0, 1, false}},
                      LäsCase{"\xED\xA0\x80", 0, {0xED, 1, false}},
                      LäsCase{"\xF4\x90\x80\x80", 0, {0xF4, 1, false}},
                      LäsCase{"\xE2\x82", 0, {0xE2, 1, false}}, LäsCase{"\xC3" "a", 0, {0xC3, 1, false}},
                      LäsCase{"\xFF", 0, {0xFF, 1, false}}));

struct AntalCase {
    std::string text;
    std::size_t antal;
};

void PrintTo(const AntalCase& c, std::ostream* os) { *os << shown(c.text); }

class AntalTecken : public ::testing::TestWithParam<AntalCase> {};

TEST_P(AntalTecken, CountsCharactersNotBytes) {
    EXPECT_EQ(antal_tecken(GetParam().text), GetParam().antal) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AntalTecken,
    ::testing::Values(AntalCase{"", 0}, AntalCase{"9:30", 4}, AntalCase{"åå:ä", 4},
                      AntalCase{"€😀", 2},
                      // A byte that starts no well-formed character is one
                      // character, and so is each byte after it.
                      AntalCase{"\xC3", 1}, AntalCase{"\xA5\xA5", 2}, AntalCase{"\xC3" "a", 2},
                      AntalCase{"\xFF\xFE", 2}, AntalCase{"\xC0\x80", 2}, AntalCase{"\xE2\x82", 2},
                      AntalCase{"\xED\xA0\x80", 3}, AntalCase{"a\xF0\x9F\x98", 4}));

TEST(ViktTecken, FoldsTheLatinGreekAndCyrillicLetters) {
    const std::u32string stora = U"AZÀÖØÞĀĲŁŊŸŹŽΆΈΊΌΎΏΑΣΫϘϴЀЏАЯѠҊӀӁӐԀ";
    const std::u32string små = U"azàöøþāĳłŋÿźžάέίόύώασϋϙθѐџаяѡҋӏӂӑԁ";
    ASSERT_EQ(stora.size(), små.size());
    for (std::size_t k = 0; k < stora.size(); ++k) {
        EXPECT_EQ(vikt_tecken(stora[k]), små[k]) << "U+" << std::hex << static_cast<std::uint32_t>(stora[k]);
        EXPECT_EQ(vikt_tecken(små[k]), små[k]) << "U+" << std::hex << static_cast<std::uint32_t>(små[k]);
    }
    // Signs and letters that fold to another letter.
    EXPECT_EQ(vikt_tecken(U'ς'), U'σ');
    EXPECT_EQ(vikt_tecken(U'ſ'), U's');
    EXPECT_EQ(vikt_tecken(U'\u212A'), U'k');  // Kelvin
    EXPECT_EQ(vikt_tecken(U'\u212B'), U'å');  // Ångström
    EXPECT_EQ(vikt_tecken(U'µ'), U'μ');
    // No letter case to fold.
    for (const char32_t c : {U'×', U'÷', U'ß', U'ĸ', U'İ', U'ı', U'1', U'@', U'[', U'€', U'😀'})
        EXPECT_EQ(vikt_tecken(c), c) << "U+" << std::hex << static_cast<std::uint32_t>(c);
}

struct MönsterCase {
    std::string mönster;
    std::string namn;
    Skiftläge skiftläge;
    bool träff;
};

void PrintTo(const MönsterCase& c, std::ostream* os) {
    *os << shown(c.mönster) << " against " << shown(c.namn)
        << (c.skiftläge == Skiftläge::Lika ? " ignoring case" : "");
}

class MatcharMönster : public ::testing::TestWithParam<MönsterCase> {};

TEST_P(MatcharMönster, MatchesTheWholeName) {
    const MönsterCase& c = GetParam();
    EXPECT_EQ(matchar_mönster(c.mönster, c.namn, c.skiftläge), c.träff)
        << '"' << c.mönster << "\" against \"" << c.namn << '"';
}

constexpr Skiftläge S = Skiftläge::Skiljer;
constexpr Skiftläge L = Skiftläge::Lika;

INSTANTIATE_TEST_SUITE_P(
    Table, MatcharMönster,
    ::testing::Values(
        // "*.*" is every name, a name without a dot included.
        MönsterCase{"*.*", "README", S, true}, MönsterCase{"*.*", "a.b", S, true},
        MönsterCase{"*.*", "", S, true},
        // Elsewhere a dot is an ordinary character.
        MönsterCase{"*.", "README", S, false}, MönsterCase{"a*.*", "abc", S, false},
        MönsterCase{"*.wav", "ring.wav", S, true}, MönsterCase{"*.wav", "ring.wave", S, false},
        MönsterCase{"*.wav", "ring.wav.txt", S, false}, MönsterCase{"*.wav", ".wav", S, true},
        MönsterCase{"*", "", S, true}, MönsterCase{"", "", S, true}, MönsterCase{"", "a", S, false},
        MönsterCase{"a*b*c", "aXbYbZc", S, true}, MönsterCase{"a*b*c", "aXbYbZ", S, false},
        MönsterCase{"**a", "a", S, true},
        // '?' is one character, whatever its length in bytes.
        MönsterCase{"?", "å", S, true}, MönsterCase{"?", "😀", S, true}, MönsterCase{"??", "😀", S, false},
        MönsterCase{"?.wav", "ö.wav", S, true}, MönsterCase{"?", "", S, false},
        MönsterCase{"*?", "", S, false}, MönsterCase{"a?c", "ac", S, false},
        // Malformed bytes are one character each and match only themselves.
        MönsterCase{"?", "\xC0\x80", S, false}, MönsterCase{"??", "\xC0\x80", S, true},
        MönsterCase{"\xC3*", "\xC3" "a", S, true}, MönsterCase{"\xC3", "Ã", S, false},
        MönsterCase{"\xC3", "\xC3", L, true},
        // No bracket classes.
        MönsterCase{"[ab].wav", "a.wav", S, false}, MönsterCase{"[ab].wav", "[ab].wav", S, true},
        // Letter case.
        MönsterCase{"*.wav", "RING.WAV", S, false}, MönsterCase{"*.wav", "RING.WAV", L, true},
        MönsterCase{"*.WAV", "low.wav", L, true}, MönsterCase{"ÅÄÖ", "åäö", L, true},
        MönsterCase{"ÅÄÖ", "åäö", S, false}, MönsterCase{"МУЗЫКА", "музыка", L, true},
        MönsterCase{"ΣΟΦΊΑ", "σοφία", L, true}, MönsterCase{"Ŀ?", "ŀŁ", L, true},
        MönsterCase{"ss", "ß", L, false}));

TEST(MatcharMönster, ManyStarsAgainstALongNameStayQuick) {
    // Would take exponential time with naive backtracking.
    const std::string namn(4000, 'a');
    EXPECT_FALSE(matchar_mönster("*a*a*a*a*a*a*a*a*b", namn, Skiftläge::Lika));
}

}  // namespace
}  // namespace ringvaka
