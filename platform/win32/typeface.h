// The windows' typeface on Windows: the classic face's raster strikes as this
// system has them, and the window's font at a density (the choice between the
// classic face and its outline twin is ui::window_face's).
#pragma once

#include <windows.h>

#include <vector>

#include "ui/typeface.h"

namespace ringvaka::win32 {

// The strikes of the classic face as this system has it: each raster size
// of MS Sans Serif, by the pixel size it is drawn for (its cells' height less
// their internal leading). None where the system has no such raster face.
const std::vector<ui::Strike>& classic_strikes_here();

// The font of a whole window at a density, in a weight (FW_NORMAL,
// FW_BOLD). The caller owns it (DeleteObject).
HFONT window_font(UINT dpi, int weight);

}  // namespace ringvaka::win32
