// The program's 8-bit code page on Windows: the system's ANSI code page,
// through the system's converters.
#include <windows.h>

#include <string>

#include "core/tecken.h"
#include "storage/codepage.h"
#include "storage/utf16.h"

namespace ringvaka::fs {

// The text in the ANSI code page. A character the code page lacks becomes
// one '?' and makes the text not exact: the system's converter is asked for
// no best-fit characters and tells when it used its substitute; a character
// beyond the 16-bit range (two UTF-16 units, but one character) and a byte
// that is not UTF-8 are each one '?' before it sees them.
AnsiText encode_ansi(std::string_view utf8) {
    bool exact = true;
    const UINT acp = GetACP();
    std::wstring w;
    w.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Tecken t = läs_tecken(utf8, i);
        i += t.längd;
        if (!t.giltigt) {
            exact = false;
            w += L'?';
        } else if (t.kod > 0xFFFF && acp != CP_UTF8) {
            exact = false;
            w += L'?';
        } else if (t.kod > 0xFFFF) {
            w += static_cast<wchar_t>(0xD800 + ((t.kod - 0x10000) >> 10));
            w += static_cast<wchar_t>(0xDC00 + ((t.kod - 0x10000) & 0x3FF));
        } else {
            w += static_cast<wchar_t>(t.kod);
        }
    }
    if (acp == CP_UTF8) return {narrow(w), exact};

    bool substituted = false;
    std::string out = from_utf16(w, CP_ACP, &substituted);
    if (substituted) exact = false;
    return {std::move(out), exact};
}

std::string from_ansi(std::string_view bytes) {
    return narrow(to_utf16(bytes.data(), bytes.size(), CP_ACP));
}

std::string from_ansi(const std::string& bytes) { return from_ansi(std::string_view(bytes)); }

}  // namespace ringvaka::fs
