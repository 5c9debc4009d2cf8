// Text conversions at the edge of the Windows API. The program holds UTF-8;
// windows take UTF-16 (the wide API), and files, the sound and the shell take
// the ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace ringvaka::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
// UTF-8 to UTF-16 to the ANSI code page (CP_ACP); a character the code page
// lacks becomes the code page's substitute.
std::string to_acp(std::string_view utf8);

}  // namespace ringvaka::win32
