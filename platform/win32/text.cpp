/*
 * Copies a window's text into a string sized beforehand.
 */
#include "platform/win32/text.h"

#include <algorithm>

namespace ringvaka::win32 {

std::wstring window_text(HWND h) {
    const int n = GetWindowTextLengthW(h);
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(h, w.data(), n + 1);
    // The length asked for may be too high; the copied count decides.
    w.resize(static_cast<size_t>(std::max(got, 0)));
    return w;
}

}  // namespace ringvaka::win32
