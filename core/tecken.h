// The program's text rules for UTF-8 text: what one character is, how many a
// text holds, and the file-name wildcards of the browse lists and the file
// test. Every walker over UTF-8 text in the program goes through läs_tecken,
// so a malformed text has one character count everywhere.
#pragma once

#include <cstddef>
#include <string_view>

namespace ringvaka {

// One character of UTF-8 text starting at byte i (i < text.size()): a whole
// well-formed sequence (shortest form, no surrogate, at most U+10FFFF), or a
// single byte that does not start one. For such a byte, kod is the byte's
// value and giltigt is false; "C0 80" is two characters of one byte each.
struct Tecken {
    char32_t kod;
    std::size_t längd;
    bool giltigt;
};
Tecken läs_tecken(std::string_view text, std::size_t i);

// Number of characters of a UTF-8 text, in the sense of läs_tecken.
std::size_t antal_tecken(std::string_view text);

// Whether letter case takes part in a comparison.
enum class Skiftläge {
    Skiljer,  // case-sensitive: 'A' and 'a' differ
    Lika,     // letter case ignored (simple case folding)
};

// The simple case folding of a code point for the Latin, Greek and Cyrillic
// letters (ASCII, Latin-1, Latin Extended-A, Greek and Coptic, Cyrillic and
// its supplement, and the Kelvin, Ångström and Ohm signs); every other code
// point folds to itself.
char32_t vikt_tecken(char32_t kod);

// Wildcard match of a whole name: '*' stands for any run of characters, '?'
// for exactly one character; every other character, '[' and '.' included,
// stands for itself. The pattern "*.*" matches every name, with or without a
// dot. A byte that is not part of a well-formed character matches only the
// same byte.
bool matchar_mönster(std::string_view mönster, std::string_view namn, Skiftläge skiftläge);

}  // namespace ringvaka
