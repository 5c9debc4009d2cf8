// The program's one conversion between its UTF-8 texts and Windows' UTF-16
// (the wide API), and between UTF-16 and an 8-bit code page. Windows only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ringvaka::fs {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// Bytes in a code page (CP_ACP, ...) to UTF-16 and back, a text of any
// length. Into a code page other than UTF-8 no best-fit character stands in
// for one it lacks: the system's substitute does, and substituted (when
// given) is set.
std::wstring to_utf16(const char* bytes, std::size_t length, unsigned codepage);
std::string from_utf16(std::wstring_view utf16, unsigned codepage, bool* substituted = nullptr);

}  // namespace ringvaka::fs
