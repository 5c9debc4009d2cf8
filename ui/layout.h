// The window policies both backends follow when they build a window from its
// table: which controls take the focus and in what order, and the size a
// picture is shown at.
#pragma once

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

}  // namespace ringvaka::ui
