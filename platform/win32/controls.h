// The controls of a window on Windows, one place per control kind: the child
// window each kind is made as, its text, its colours and the events it hands
// on (Win32View's control hooks, in controls.cpp). Each switch over
// ControlKind names every kind, with no default, so that a new kind is
// missed nowhere.
#pragma once

#include <windows.h>

#include "ui/form_spec.h"

namespace ringvaka::win32 {

// The command id of the control of a table's row; below it are IDOK,
// IDCANCEL and friends.
inline constexpr int kFirstControlId = 100;

// The child window a row is made as: its window class, its styles beyond
// WS_CHILD | WS_CLIPSIBLINGS, and whether it shows the row's caption.
struct ControlWindow {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
    bool caption;
};
ControlWindow control_window(const ui::ControlSpec& row);

}  // namespace ringvaka::win32
