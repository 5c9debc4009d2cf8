// The program's 8-bit code page, one implementation per platform
// (codepage_posix.cpp, codepage_win32.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ringvaka::fs {

// The program's one conversion to its 8-bit code page: the system's ANSI
// code page on Windows, Windows-1252 elsewhere. Used for the settings files,
// and on Windows for the sound and the shell. A character the code page
// lacks becomes one '?' (a character beyond the 16-bit range too), never a
// look-alike; so does each byte that is not part of a UTF-8 character.
struct AnsiText {
    std::string bytes;
    bool exact;  // the code page holds every character of a well-formed text
};
AnsiText encode_ansi(std::string_view utf8);
inline std::string to_ansi(std::string_view utf8) { return encode_ansi(utf8).bytes; }
// The text in the code page when it holds every character, or nothing.
inline std::optional<std::string> to_ansi_exactly(std::string_view utf8) {
    AnsiText a = encode_ansi(utf8);
    if (!a.exact) return std::nullopt;
    return std::move(a.bytes);
}
// The ANSI code page to UTF-8.
std::string from_ansi(const std::string& bytes);
std::string from_ansi(std::string_view bytes);

}  // namespace ringvaka::fs
