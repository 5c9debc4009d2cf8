// The windows' typeface on Linux: MS Sans Serif 8.25 pt in the classic face
// (loaded from fonts-wine) where one of its strikes is the size asked for,
// else a scalable face of the same widths; and bold in the classic face,
// which has no bold cut.
#pragma once

#include <QFont>

class QWidget;

namespace ringvaka::qt {

// The font of a window at these logical dots per inch and device pixel ratio:
// MS Sans Serif 8.25 pt in the classic face where one of its strikes is the
// size asked for, else in a scalable face of the same widths (Liberation
// Sans, else DejaVu Sans).
QFont window_font(double dpi, double ratio);
QFont window_font(const QWidget* window);
// The font of a window on the primary screen, the program's default font.
QFont program_font();
// A control's font in a window set in the given font: bold in the classic
// face is drawn overstruck, one pixel wider a letter.
QFont control_font(const QFont& window, bool bold);
// Whether a font is the classic bitmap face.
bool is_classic(const QFont& font);

// Where the classic face is there, the application's style draws bold text
// in it overstruck (once: a style already doing so is kept).
void use_classic_bold_style();

}  // namespace ringvaka::qt
