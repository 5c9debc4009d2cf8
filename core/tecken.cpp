/*
 * Decodes UTF-8 one character at a time and builds character counting, case folding and wildcard
 * matching on that decoder. läs_tecken judges a single position and reports how many bytes to
 * advance; antal_tecken and matchar_mönster step by that length, which is at least 1, so their
 * loops end. When case is ignored, matchar_mönster passes both characters through vikt_tecken
 * before comparing them. Nothing is stored between calls.
 */
#include "core/tecken.h"

namespace ringvaka {

Tecken läs_tecken(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    // A malformed sequence costs just its first byte and reading resumes at the next one: E2 82 41
    // gives two one-byte characters and then 'A'.
    const Tecken ogiltigt{c, 1, false};
    std::size_t n;
    char32_t kod, minst;
    if (c < 0x80) {
        return {c, 1, true};
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2, kod = c & 0x1Fu, minst = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, kod = c & 0x0Fu, minst = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, kod = c & 0x07u, minst = 0x10000;
    } else {
        return ogiltigt;
    }
    // Must come before the loop, since b checks no bounds. The precondition i < s.size() keeps the
    // subtraction from wrapping.
    if (s.size() - i < n) return ogiltigt;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return ogiltigt;
        // For C3 A5, 3 shifted left by six is 0xC0, and 0x25 from the second byte makes 0xE5, 'å'.
        kod = (kod << 6) | (b(k) & 0x3Fu);
    }
    // The byte tests above still let some bad values through: E0 80 80 decodes to 0, below its
    // minst of 0x800, and F4 90 80 80 to 0x110000.
    if (kod < minst || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF)) return ogiltigt;
    return {kod, n, true};
}

std::size_t antal_tecken(std::string_view text) {
    std::size_t antal = 0;
    for (std::size_t i = 0; i < text.size(); i += läs_tecken(text, i).längd) ++antal;
    return antal;
}

namespace {

// In the ranges where capital and small letters alternate, the capital
// stands at an even (or, in a few ranges, odd) code point and its small
// letter right after it.
constexpr bool i_par(char32_t c, char32_t först, char32_t sist) { return c >= först && c <= sist; }
constexpr char32_t jämn_till_udda(char32_t c) { return (c % 2 == 0) ? c + 1 : c; }
constexpr char32_t udda_till_jämn(char32_t c) { return (c % 2 == 1) ? c + 1 : c; }

}  // namespace

char32_t vikt_tecken(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c < 0x100) {
        if (c == 0xB5) return 0x3BC;  // micro sign: Greek small mu
        // 0xD7, the multiplication sign, stands among the capitals but has no small form.
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
        return c;
    }
    if (c < 0x180) {  // Latin Extended-A
        if (i_par(c, 0x100, 0x12F) || i_par(c, 0x132, 0x137) || i_par(c, 0x14A, 0x177))
            return jämn_till_udda(c);
        if (i_par(c, 0x139, 0x148) || i_par(c, 0x179, 0x17E)) return udda_till_jämn(c);
        if (c == 0x178) return 0xFF;  // Ÿ
        if (c == 0x17F) return 's';   // long s
        return c;                     // İ and ı have no simple folding
    }
    if (c == 0x345) return 0x3B9;  // combining ypogegrammeni: iota
    if (c >= 0x370 && c < 0x400) {  // Greek and Coptic
        if (i_par(c, 0x370, 0x373) || c == 0x376 || i_par(c, 0x3D8, 0x3EF)) return jämn_till_udda(c);
        if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
        switch (c) {
            case 0x37F: return 0x3F3;
            case 0x386: return 0x3AC;
            case 0x388: case 0x389: case 0x38A: return c + 37;
            case 0x38C: return 0x3CC;
            case 0x38E: case 0x38F: return c + 63;
            case 0x3C2: return 0x3C3;  // final sigma
            case 0x3CF: return 0x3D7;
            case 0x3D0: return 0x3B2;
            case 0x3D1: return 0x3B8;
            case 0x3D5: return 0x3C6;
            case 0x3D6: return 0x3C0;
            case 0x3F0: return 0x3BA;
            case 0x3F1: return 0x3C1;
            case 0x3F4: return 0x3B8;
            case 0x3F5: return 0x3B5;
            case 0x3F7: return 0x3F8;
            case 0x3F9: return 0x3F2;
            case 0x3FA: return 0x3FB;
            case 0x3FD: case 0x3FE: case 0x3FF: return c - 130;
            default: return c;
        }
    }
    if (c >= 0x400 && c < 0x530) {  // Cyrillic and Cyrillic Supplement
        // The order matters: this test takes 0x400-0x40F, which leaves 0x410-0x42F for the next
        // one.
        if (c <= 0x40F) return c + 80;
        if (c <= 0x42F) return c + 32;
        if (i_par(c, 0x460, 0x481) || i_par(c, 0x48A, 0x4BF) || i_par(c, 0x4D0, 0x52F))
            return jämn_till_udda(c);
        if (c == 0x4C0) return 0x4CF;
        if (i_par(c, 0x4C1, 0x4CE)) return udda_till_jämn(c);
        return c;
    }
    switch (c) {
        case 0x2126: return 0x3C9;  // Ohm sign
        case 0x212A: return 'k';    // Kelvin sign
        case 0x212B: return 0xE5;   // Ångström sign
        default: return c;
    }
}

bool matchar_mönster(std::string_view mönster, std::string_view namn, Skiftläge skiftläge) {
    if (mönster == "*.*") return true;
    const auto samma = [&](const Tecken& a, const Tecken& b) {
        // A stray byte E5 has the same kod as a well-formed 'å'; only giltigt tells them apart.
        if (a.giltigt != b.giltigt) return false;
        if (a.kod == b.kod) return true;
        return a.giltigt && skiftläge == Skiftläge::Lika && vikt_tecken(a.kod) == vikt_tecken(b.kod);
    };
    // Greedy with one remembered star: on a mismatch the last star takes one
    // more character of the name, so the work stays at most pattern times name.
    constexpr std::size_t ingen = std::string_view::npos;
    std::size_t p = 0, n = 0, stjärna = ingen, stjärna_n = 0;
    while (n < namn.size()) {
        const Tecken t = läs_tecken(namn, n);
        // Tested before the literal comparison, so that a '*' in the name cannot use up the
        // pattern's star as an ordinary character.
        if (p < mönster.size() && mönster[p] == '*') {
            stjärna = ++p;
            stjärna_n = n;
            continue;
        }
        if (p < mönster.size()) {
            const Tecken m = läs_tecken(mönster, p);
            if ((m.giltigt && m.kod == '?') || samma(m, t)) {
                p += m.längd;
                n += t.längd;
                continue;
            }
        }
        if (stjärna == ingen) return false;
        p = stjärna;
        // With 'a*b' on 'abcb', the star first takes nothing and 'b' matches, but 'c' is left
        // over; the star then takes 'b', then 'bc', and the last 'b' matches. Stepping by längd
        // keeps n on a character boundary.
        stjärna_n += läs_tecken(namn, stjärna_n).längd;
        n = stjärna_n;
    }
    while (p < mönster.size() && mönster[p] == '*') ++p;
    // An empty name skips the main loop, so '*' matches it and '?' does not.
    return p == mönster.size();
}

}  // namespace ringvaka
