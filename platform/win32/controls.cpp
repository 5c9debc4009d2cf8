#include "platform/win32/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/accessibility.h"
#include "platform/win32/density.h"
#include "platform/win32/form_view.h"
#include "platform/win32/lists.h"
#include "platform/win32/services_win32.h"
#include "platform/win32/text.h"
#include "ui/accessibility.h"
#include "ui/layout.h"

namespace ringvaka::win32 {

using ui::ControlKind;
using ui::ControlSpec;

ControlWindow control_window(const ControlSpec& row) {
    switch (row.kind) {
        case ControlKind::Frame: return {L"BUTTON", BS_GROUPBOX, 0, false};
        case ControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0, true};
        case ControlKind::TextBox:
            return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT,
                    row.borderless ? DWORD{0} : DWORD{WS_EX_CLIENTEDGE}, true};
        case ControlKind::Button: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, true};
        case ControlKind::Image: return {L"STATIC", SS_ICON | SS_REALSIZEIMAGE, 0, false};
        case ControlKind::DriveList: return {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, false};
        case ControlKind::DirList:
            return {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | kFolderListStyle,
                    WS_EX_CLIENTEDGE, false};
        case ControlKind::FileList:
            return {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, false};
    }
    return {L"STATIC", 0, 0, false};  // not reached: every kind is named above
}

void Win32View::createControls() {
    // Creation order is the order of the children, which is the tab order
    // that IsDialogMessage follows: the table's tab order, then the controls
    // that take no focus; the frames come last so that they lie beneath the
    // controls drawn inside them. An earlier child lies above a later one,
    // so the frames go from the top of the window down: where one frame ends
    // inside the next, its bottom edge lies above the next one's box (whose
    // own top edge is drawn lower, through the middle of its caption row).
    // A label that names a control is created directly before it, so that a
    // screen reader names the control after it.
    std::vector<const ControlSpec*> order = ui::tab_order(spec_);
    for (const auto& c : spec_.controls)
        if (!ui::takes_focus(c.kind) && c.kind != ControlKind::Frame) order.push_back(&c);
    const std::size_t firstFrame = order.size();
    for (const auto& c : spec_.controls)
        if (c.kind == ControlKind::Frame) order.push_back(&c);
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(firstFrame), order.end(),
                     [](const ControlSpec* a, const ControlSpec* b) { return a->top < b->top; });
    order = ui::labels_before_their_controls(spec_, std::move(order));

    controls_.resize(spec_.controls.size());
    for (size_t i = 0; i < spec_.controls.size(); ++i) {
        controls_[i].spec = &spec_.controls[i];
        controls_[i].bold = spec_.controls[i].bold;
        controls_[i].left = spec_.controls[i].left;
    }

    prepareLists();
    HINSTANCE inst = GetModuleHandleW(nullptr);

    for (const ControlSpec* s : order) {
        const size_t i = static_cast<size_t>(s - spec_.controls.data());
        Control& c = controls_[i];
        const ControlWindow made = control_window(*s);
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | made.style;
        std::wstring caption = made.caption ? widen(s->caption) : std::wstring();
        if (s->visible) style |= WS_VISIBLE;
        if (!s->enabled) style |= WS_DISABLED;
        // Made where it stands, in its size: no move for each one after.
        const Place where = placeOf(c);
        c.hwnd = CreateWindowExW(made.exStyle, made.windowClass, caption.c_str(), style, where.x, where.y,
                                 where.width, where.height, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)), inst, nullptr);
        if (!c.hwnd) throw Failure(static_cast<int>(GetLastError()), "control");
        applyFont(c, false);  // the window is not shown yet: its first drawing has the font
        // A reader's first request and the pointer's first arrival may come
        // to any control: each one tells. Its procedure is replaced, not
        // subclassed through the common controls: under Wine their subclass
        // asks the window server for its data at every message the control
        // gets, about four times for each control before the window first
        // shows and again at each drawing.
        SetWindowLongPtrW(c.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32View::controlProc));
        if (const std::string_view spoken = ui::accessible_name(spec_, *s); !spoken.empty()) {
            c.spoken = std::string(spoken);
            name_for_readers(c.hwnd, spoken);
        }
        c.accepted = caption;
        if (s->kind == ControlKind::Image && s->appIcon) setPicture(spec_.idOf(*s), Picture::AppIcon);
    }
    startLists();
}

// The controls' tooltips come with the pointer: until it first comes over
// the window or one of its controls no tooltip can show, and the tooltip
// window would cost the start.
void Win32View::pointerArrives() {
    if (tooltipsMade_) return;
    tooltipsMade_ = true;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return;
    for (const Control& c : controls_) {
        if (c.spec->tooltip.empty()) continue;
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = hwnd_;
        ti.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
        std::wstring tip = widen(c.spec->tooltip);
        ti.lpszText = tip.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

Win32View::Place Win32View::placeOf(const Control& c) const {
    int x = c.left, y = c.spec->top;
    if (const ControlSpec* frame = spec_.parent(*c.spec)) {
        const Control& f = at(spec_.idOf(*frame));
        x += f.left;
        y += f.spec->top;
    }
    // An image takes the size of its picture.
    if (c.spec->kind == ControlKind::Image) return {px(x), px(y), 0, 0};
    // A drop-down list's height is that of its open list.
    const int extra = c.spec->kind == ControlKind::DriveList ? 3000 : 0;
    return {px(x), px(y), px(c.spec->width), px(c.spec->height + extra)};
}

void Win32View::moveToPlace(const Control& c) {
    const Place p = placeOf(c);
    const UINT keepSize = c.spec->kind == ControlKind::Image ? SWP_NOSIZE : 0;
    SetWindowPos(c.hwnd, nullptr, p.x, p.y, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
}

void Win32View::layout() {
    for (const auto& c : controls_) moveToPlace(c);
}

void Win32View::setControlText(ui::ControlId control, const std::string& text) {
    // Kept whole: only typing is limited.
    Control& c = at(control);
    c.accepted = widen(text);
    c.settingText = true;
    SetWindowTextW(c.hwnd, c.accepted.c_str());
    c.settingText = false;
}

// What the user typed into a text box with a typing limit: taken when the
// rule allows it, else the text goes back to what it was, the caret where it
// stood.
void Win32View::typed(Control& c) {
    if (c.settingText || c.spec->maxLength <= 0) return;
    const std::wstring now = window_text(c.hwnd);
    if (ui::typing_allowed(narrow(c.accepted), narrow(now), c.spec->maxLength)) {
        c.accepted = now;
        return;
    }
    DWORD caret = 0;
    SendMessageW(c.hwnd, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    const std::size_t grown = now.size() > c.accepted.size() ? now.size() - c.accepted.size() : 0;
    const WPARAM back = caret > grown ? caret - grown : 0;
    c.settingText = true;
    SetWindowTextW(c.hwnd, c.accepted.c_str());
    c.settingText = false;
    SendMessageW(c.hwnd, EM_SETSEL, back, static_cast<LPARAM>(back));
}

std::string Win32View::controlText(ui::ControlId control) const { return narrow(window_text(at(control).hwnd)); }

void Win32View::setControlEnabled(ui::ControlId control, bool enabled) { EnableWindow(at(control).hwnd, enabled); }

bool Win32View::controlEnabled(ui::ControlId control) const { return IsWindowEnabled(at(control).hwnd) != FALSE; }

void Win32View::setControlVisible(ui::ControlId control, bool visible) {
    ShowWindow(at(control).hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32View::setControlBold(ui::ControlId control, bool bold) {
    Control& c = at(control);
    c.bold = bold;
    applyFont(c);
}

void Win32View::setControlColour(ui::ControlId control, ui::Colour colour) {
    Control& c = at(control);
    c.colour = colour;
    InvalidateRect(c.hwnd, nullptr, TRUE);
}

void Win32View::setControlLeft(ui::ControlId control, int twips) {
    Control& moved = at(control);
    moved.left = twips;
    // It moves, and with a frame the controls inside it.
    for (const auto& c : controls_)
        if (&c == &moved || spec_.parent(*c.spec) == moved.spec) moveToPlace(c);
}

void Win32View::setControlPicture(ui::ControlId control, Picture picture, ui::PictureSize pictureSize) {
    Control& c = at(control);
    // The picture in its own size at the window's density.
    const int size = pictureSize == ui::PictureSize::Large
                         ? MulDiv(ui::kLargePicturePixels, static_cast<int>(dpi_), 96)
                         : system_metric(SM_CXICON, dpi_);
    SendMessageW(c.hwnd, STM_SETICON, reinterpret_cast<WPARAM>(picture_icon(picture, size)), 0);
}

void Win32View::setControlFocus(ui::ControlId control) {
    HWND h = at(control).hwnd;
    savedFocus_ = h;
    if (IsWindowVisible(hwnd_)) SetFocus(h);
}

void Win32View::command(int command, int code, HWND from) {
    if (command < kFirstControlId) {
        // Enter (IDOK from IsDialogMessage) presses the button that has the
        // focus, or opens the folder chosen in the folder list; there is no
        // default button, and Esc (IDCANCEL) does nothing.
        if (command == IDOK) {
            Control* c = byWindow(GetFocus());
            if (c && c->spec->kind == ControlKind::Button && IsWindowEnabled(c->hwnd))
                controlEvent(id(*c), ui::Event::Click);
            if (c && c->spec->kind == ControlKind::DirList) {
                const LRESULT sel = SendMessageW(c->hwnd, LB_GETCURSEL, 0, 0);
                if (sel != LB_ERR) lists().openFolder(static_cast<size_t>(sel));
            }
        }
        return;
    }
    const size_t i = static_cast<size_t>(command - kFirstControlId);
    if (i >= controls_.size() || controls_[i].hwnd != from) return;
    Control& c = controls_[i];
    switch (c.spec->kind) {
        case ControlKind::Button:
            if (code == BN_CLICKED) controlEvent(id(c), ui::Event::Click);
            break;
        case ControlKind::FileList:
            if (code == LBN_SELCHANGE) {
                const LRESULT sel = SendMessageW(c.hwnd, LB_GETCURSEL, 0, 0);
                if (sel != LB_ERR) lists().selectFile(static_cast<size_t>(sel));
            }
            if (code == LBN_DBLCLK) controlEvent(id(c), ui::Event::DblClick);
            break;
        case ControlKind::TextBox:
            if (code == EN_CHANGE) typed(c);
            break;
        case ControlKind::DirList:
            if (code == LBN_DBLCLK) {
                const LRESULT sel = SendMessageW(c.hwnd, LB_GETCURSEL, 0, 0);
                if (sel != LB_ERR) lists().openFolder(static_cast<size_t>(sel));
            }
            break;
        case ControlKind::DriveList:
            if (code == CBN_SELCHANGE) {
                const LRESULT sel = SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0);
                if (sel != CB_ERR) lists().chooseDrive(static_cast<size_t>(sel));
            }
            break;
        case ControlKind::Frame:
        case ControlKind::Label:
        case ControlKind::Image:
            break;  // they raise no events
    }
}

HBRUSH Win32View::controlColours(HWND control, HDC dc) {
    Control* c = byWindow(control);
    if (c && c->spec->kind == ControlKind::Label) {
        SetTextColor(dc, c->colour.kind == ui::Colour::Rgb ? RGB(c->colour.r, c->colour.g, c->colour.b)
                                                           : GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    if (c && c->spec->kind == ControlKind::TextBox && c->spec->borderless) {
        // Reads like a label: the button face behind the text.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    return nullptr;
}

}  // namespace ringvaka::win32
