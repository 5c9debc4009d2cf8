// The program's 8-bit code page on POSIX systems, which have no ANSI code
// page: Windows-1252, the one a Swedish Windows system uses, with tables
// taken from iconv.
#include <iconv.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/tecken.h"
#include "storage/codepage.h"

namespace ringvaka::fs {
namespace {

// Windows-1252 to UTF-8 for each byte, filled once from iconv, and the way
// back. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D), which glibc's iconv rejects, read as U+0081 ... like Windows
// reads them, and are written back as the same byte. iconv is asked once per
// byte value, not once per character of a text: a call for each character it
// rejects made a long file of such bytes take many seconds.
struct DecodeTable {
    struct Entry {
        unsigned char length;
        char bytes[3];
    };
    std::array<Entry, 256> utf8;
    DecodeTable() {
        iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
        for (int b = 0; b < 256; ++b) {
            std::string out;
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(b);
                char buf[8];
                char* inp = &in;
                char* outp = buf;
                std::size_t inleft = 1, outleft = sizeof buf;
                if (iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<std::size_t>(-1))
                    out.assign(buf, static_cast<std::size_t>(outp - buf));
            }
            if (out.empty() || out.size() > 3) {
                // Undefined in the code page (or no converter at all): the
                // byte stands for the code point of the same number.
                if (b < 0x80) {
                    out = std::string(1, static_cast<char>(b));
                } else {
                    out = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
                }
            }
            Entry& e = utf8[static_cast<std::size_t>(b)];
            e.length = static_cast<unsigned char>(out.size());
            for (std::size_t k = 0; k < out.size(); ++k) e.bytes[k] = out[k];
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        // The way back: each code point the code page holds, with its byte.
        for (int b = 0; b < 256; ++b) {
            const Entry& e = utf8[static_cast<std::size_t>(b)];
            const Tecken t = läs_tecken(std::string_view(e.bytes, e.length), 0);
            if (!t.giltigt || t.längd != e.length) continue;
            const char32_t cp = t.kod;
            if (cp < 0x100) {
                low[cp] = static_cast<char>(b);
                low_set[cp] = true;
            } else {
                high.push_back({cp, static_cast<char>(b)});
            }
        }
    }

    // The byte for a code point, or nothing when the code page lacks it.
    std::optional<char> encode(char32_t cp) const {
        if (cp < 0x100) {
            if (low_set[cp]) return low[cp];
            return std::nullopt;
        }
        for (const auto& [c, b] : high)
            if (c == cp) return b;
        return std::nullopt;
    }

    std::array<char, 256> low{};
    std::array<bool, 256> low_set{};
    std::vector<std::pair<char32_t, char>> high;  // some 30 entries
};

const DecodeTable& decode_table() {
    static const DecodeTable table;
    return table;
}

}  // namespace

// The text in Windows-1252; a character the code page lacks, and a byte that
// is not UTF-8, is one '?' and makes the text not exact.
AnsiText encode_ansi(std::string_view utf8) {
    bool exact = true;
    const DecodeTable& table = decode_table();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Tecken t = läs_tecken(utf8, i);
        i += t.längd;
        const std::optional<char> b = t.giltigt ? table.encode(t.kod) : std::nullopt;
        if (!b) exact = false;
        out += b.value_or('?');
    }
    return {std::move(out), exact};
}

std::string from_ansi(std::string_view bytes) {
    const DecodeTable& table = decode_table();
    // Two passes, the size first; runs of ASCII are copied as they stand.
    std::size_t size = bytes.size();
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) size += table.utf8[static_cast<unsigned char>(c)].length - 1u;
    }
    std::string out(size, '\0');
    char* to = out.data();
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
        if (run > i) {
            std::memcpy(to, bytes.data() + i, run - i);
            to += run - i;
            i = run;
            continue;
        }
        const auto& e = table.utf8[static_cast<unsigned char>(bytes[i++])];
        for (unsigned k = 0; k < e.length; ++k) *to++ = e.bytes[k];
    }
    return out;
}

std::string from_ansi(const std::string& bytes) { return from_ansi(std::string_view(bytes)); }

}  // namespace ringvaka::fs
