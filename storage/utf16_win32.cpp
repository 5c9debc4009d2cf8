// The one conversion between the program's UTF-8 and Windows' UTF-16, and
// between UTF-16 and an 8-bit code page, through the system's converters.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "storage/utf16.h"

namespace ringvaka::fs {
namespace {
// The converters take int lengths; longer texts go in pieces.
constexpr std::size_t kPiece = 1u << 26;

}  // namespace

// Each piece takes two calls: one without a buffer to learn the length, one into out grown by that
// much. Empty text skips the loop, as the converter rejects a zero length.
std::wstring to_utf16(const char* s, std::size_t n, unsigned codepage) {
    std::wstring out;
    std::size_t done = 0;
    while (done < n) {
        std::size_t len = n - done < kPiece ? n - done : kPiece;
        if (codepage == CP_UTF8 && done + len < n) {
            // Do not split a UTF-8 sequence between two pieces.
            while (len > 1 && (static_cast<unsigned char>(s[done + len]) & 0xC0) == 0x80) --len;
        }
        const int need = MultiByteToWideChar(codepage, 0, s + done, static_cast<int>(len), nullptr, 0);
        if (need > 0) {
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(need));
            MultiByteToWideChar(codepage, 0, s + done, static_cast<int>(len), out.data() + at, need);
        }
        done += len;
    }
    return out;
}

std::string from_utf16(std::wstring_view w, unsigned codepage, bool* substituted) {
    std::string out;
    std::size_t done = 0;
    // The system refuses WC_NO_BEST_FIT_CHARS for CP_UTF8, and likewise a used-default pointer
    // below.
    const DWORD flags = codepage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    while (done < w.size()) {
        std::size_t len = w.size() - done < kPiece ? w.size() - done : kPiece;
        // A surrogate pair must reach the converter whole, so its first half waits for the next
        // piece.
        if (done + len < w.size() && IS_HIGH_SURROGATE(w[done + len - 1])) --len;
        const wchar_t* p = w.data() + done;
        const int need = WideCharToMultiByte(codepage, flags, p, static_cast<int>(len), nullptr, 0,
                                             nullptr, nullptr);
        if (need > 0) {
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(need));
            BOOL used = FALSE;
            WideCharToMultiByte(codepage, flags, p, static_cast<int>(len), out.data() + at, need, nullptr,
                                substituted && codepage != CP_UTF8 ? &used : nullptr);
            // used can only turn true when substituted was given. The flag is never cleared here,
            // so callers start it at false.
            if (used) *substituted = true;
        }
        done += len;
    }
    return out;
}

std::wstring widen(std::string_view utf8) { return to_utf16(utf8.data(), utf8.size(), CP_UTF8); }

std::string narrow(std::wstring_view utf16) { return from_utf16(utf16, CP_UTF8); }

}  // namespace ringvaka::fs
