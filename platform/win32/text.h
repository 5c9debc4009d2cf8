// Text conversions at the edge of the Windows API. The program holds UTF-8;
// windows take UTF-16 (the wide API), converted by storage's one converter
// (storage/utf16.h). The ANSI code page, for the sound and the shell, is the
// settings files' conversion (storage/codepage.h).
#pragma once

#include <windows.h>

#include <string>

#include "storage/utf16.h"

namespace ringvaka::win32 {

using fs::narrow;
using fs::widen;

// A window's text (a caption, a text box's contents) as the window holds it.
std::wstring window_text(HWND h);

}  // namespace ringvaka::win32
