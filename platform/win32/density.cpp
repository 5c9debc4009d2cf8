/*
 * Measures densities, window frames, metrics and work areas. Each per-monitor call is looked up by
 * name at its first use and the result kept in a static, so a null pointer there selects the
 * system-wide call from then on.
 */
#include "platform/win32/density.h"

#include "platform/win32/services_win32.h"

namespace ringvaka::win32 {

UINT dpi_of(HWND hwnd) {
    using F = UINT(WINAPI*)(HWND);
    static const F get = system_function<F>(L"user32.dll", "GetDpiForWindow");
    if (get && hwnd) {
        const UINT d = get(hwnd);
        if (d) return d;
    }
    HDC dc = GetDC(nullptr);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return d > 0 ? static_cast<UINT>(d) : 96;
}

// The rectangle starts left of and above zero: with borders of 8 pixels and a top of 31, a client
// area of 200 x 100 gives {-8, -31, 208, 108}, so the outer width is right minus left, 216.
RECT outer_rect(int width, int height, DWORD style, DWORD exStyle, UINT dpi) {
    RECT r{0, 0, width, height};
    using F = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const F adjust = system_function<F>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (adjust)
        adjust(&r, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return r;
}

RECT work_area_of(HWND hwnd) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HMONITOR m = hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST)
                      : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    GetMonitorInfoW(m, &mi);
    return mi.rcWork;
}

int system_metric(int index, UINT dpi) {
    using F = int(WINAPI*)(int, UINT);
    static const F get = system_function<F>(L"user32.dll", "GetSystemMetricsForDpi");
    return get ? get(index, dpi) : GetSystemMetrics(index);
}

}  // namespace ringvaka::win32
