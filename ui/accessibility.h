// What a screen reader hears for each control beyond its own caption or text.
// Both backends hand these to their platform's accessibility interface, so a
// reader says the same words on Linux and on Windows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/form_spec.h"

namespace ringvaka::ui {

// The label whose caption names a control (its labelledBy row), or nullptr.
const ControlSpec* naming_label(const FormSpec& form, const ControlSpec& control);

// The name a reader hears for a control, or "" when the control's own caption
// or text is its name (buttons with a word on them, labels):
// - a text box is named by its label's caption;
// - a button whose caption holds no letter or digit ("...") is named by its
//   tooltip;
// - a picture is named by the program's title, the window it belongs to.
std::string_view accessible_name(const FormSpec& form, const ControlSpec& control);

// A browse list is named by what it lists: the drive list by the drive it
// shows, the folder list by its folder, the file list by its name pattern.
std::string list_name(ControlKind kind, const std::string& drive, const std::string& folder,
                      const std::string& pattern);

// The controls in the given order, except that each label that names a
// control stands directly before it. Windows' accessibility names a text box
// after the label created just before it, so the Win32 backend creates its
// controls in this order; a label takes no focus, so the tab order of the
// other controls stays as given.
std::vector<const ControlSpec*> labels_before_their_controls(const FormSpec& form,
                                                             std::vector<const ControlSpec*> order);

}  // namespace ringvaka::ui
