// Text conversions at the edge of the Windows API. The program holds UTF-8;
// windows take UTF-16 (the wide API). The ANSI code page, for the sound and
// the shell, is the settings files' conversion (storage/filesystem.h).
#pragma once

#include <string>
#include <string_view>

namespace ringvaka::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace ringvaka::win32
