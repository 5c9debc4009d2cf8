// Densities on Windows: a window's dpi, the system's metrics at a density
// and the outer rectangle of a client area there, through the per-monitor
// calls where the system has them and the system-wide ones where it does not.
#pragma once

#include <windows.h>

namespace ringvaka::win32 {

// The dpi of a window; the screen's when the system has no per-window dpi.
UINT dpi_of(HWND hwnd);

// A system metric (SM_CXICON, ...) at a density, as the system gives it to a
// window there; a system without per-monitor densities has only its own.
int system_metric(int index, UINT dpi);

// The outer rectangle of a window of these styles whose client area is
// width x height pixels at dpi, relative to the client area's top-left.
RECT outer_rect(int width, int height, DWORD style, DWORD exStyle, UINT dpi);

// The work area of the monitor a window is on (of the primary monitor for
// no window).
RECT work_area_of(HWND hwnd);

}  // namespace ringvaka::win32
