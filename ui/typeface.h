// Which face a window's text is set in. Every window asks for MS Sans Serif
// 8.25 pt. The classic face is a bitmap face: a few strikes, each drawn for
// one pixel size and unreadable at any other (glyphs keep their size while
// their spacing grows). So a window takes the classic face only where one of
// its strikes is the size the window asks for, and a scalable face of the
// same widths everywhere else. The choice is made for the whole window, so a
// window never mixes faces.
#pragma once

#include <span>

namespace ringvaka::ui {

// The size of every window's text, in points.
inline constexpr double kFontPoints = 8.25;

// One strike of the classic face: the pixel size it is drawn for (its em, as
// the classic system asks for type: 8.25 pt at 96 dpi is 11 pixels) and the
// height of its cells, which is what a font file lists.
struct Strike {
    int pixels;
    int cellHeight;
};

// The strikes of MS Sans Serif (8, 10 and 12 pt at 96 dpi).
std::span<const Strike> classic_strikes();

enum class Face {
    Classic,   // MS Sans Serif's own strikes
    Scalable,  // an outline face of the same widths
};

// The pixel size a window asks for: points at the window's logical dots per
// inch, times its device pixel ratio (device pixels to a logical one).
double asked_pixels(double points, double dpi, double ratio);

// The face for a window: the classic face exactly where one of the strikes
// is the pixel size asked for (to the nearest pixel), else a scalable one.
// No strikes (the classic face is not installed): always a scalable face.
Face window_face(std::span<const Strike> strikes, double points, double dpi, double ratio);

// Bold in the classic face, which has no bold cut, is made the way the
// classic system makes it: each glyph drawn again this many pixels to the
// right, and each advance as many pixels wider, so that letters stay apart.
inline constexpr int kClassicBoldOverstrike = 1;

}  // namespace ringvaka::ui
