// The window policies both backends follow when they build a window from its
// table: which controls take the focus and in what order, and the size a
// picture is shown at.
#pragma once

#include <string_view>
#include <vector>

#include "ui/form_spec.h"

namespace ringvaka::ui {

// Text boxes, buttons and the browse lists take the focus; labels, frames
// and images never do.
bool takes_focus(ControlKind kind);

// The controls that take the focus, in the window's tab order: by tab index
// (the table's order where two share one). Disabled and hidden controls are
// in it too; the window system skips them as the user tabs.
std::vector<const ControlSpec*> tab_order(const FormSpec& form);

// The calls a control's kind offers a view besides the ones every control
// has (enabled, visible, bold, colour, left, focus): a text for the captions
// and text boxes, a picture for the images. The lists' calls are the browse
// lists' (ui/browse_lists.h).
enum class Call { Text, Picture };
bool offers(ControlKind kind, Call call);
// A call the control's kind does not offer is a ProgrammingError.
void require(const ControlSpec& control, Call call);

// The size an image shows its picture at; a picture is never stretched.
enum class PictureSize {
    Large,         // the 48-pixel picture (at 96 dpi)
    StandardIcon,  // the system's standard icon size (32 pixels at 96 dpi)
};
inline constexpr int kLargePicturePixels = 48;
// Large for a box made for the large picture, 720 twips or more each way;
// else the standard icon size.
PictureSize picture_size(const ControlSpec& image);

// A rectangle of the screen in pixels.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a window's frame of this size goes when it is first shown: centred
// on its owner's frame when its table says so and the owner is shown (owner
// is nullptr otherwise), else centred on the work area of the owner's
// screen; then moved into the work area as far as it fits, its top-left
// corner (the title bar) always on it.
struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
Point window_place(StartPosition start, int width, int height, const Rect* owner, const Rect& workArea);

// Whether a change the user makes to a text box with a typing limit (its
// table's maxLength, in the characters the program counts everywhere: a
// malformed byte is one) is taken: a text that fits the limit, and any
// change that only removes characters, so that a longer text the program
// set can still be shortened.
bool typing_allowed(std::string_view before, std::string_view after, int limit);

}  // namespace ringvaka::ui
