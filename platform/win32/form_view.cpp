#include "platform/win32/form_view.h"

#include <string>

#include "platform/win32/density.h"
#include "platform/win32/lists.h"
#include "platform/win32/services_win32.h"
#include "platform/win32/text.h"
#include "ui/layout.h"

namespace ringvaka::win32 {

using ui::ControlKind;
using ui::ControlSpec;
using ui::FormSpec;

namespace {

// Timer ids count per window, so every view can use the same one.
constexpr UINT_PTR kTimerId = 1;

}  // namespace

Win32View::Win32View(Win32WindowSystem& system, ui::Form& form, Win32View* owner)
    : FormView(form, owner), system_(system), spec_(form.spec()), owner_(owner) {
    if (spec_.border == ui::Border::Sizable) {
        style_ = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
        exStyle_ = spec_.showInTaskbar ? WS_EX_APPWINDOW : 0;
    } else {
        style_ = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        exStyle_ = WS_EX_DLGMODALFRAME | (spec_.showInTaskbar ? WS_EX_APPWINDOW : 0);
    }
    // Made where it will stand, so that it takes that monitor's dpi, and in
    // its size at the dpi it will most likely have there: its owner's, or
    // the system's on the primary monitor. Sized again only where the
    // monitor has another: each move of a window costs the start under Wine.
    const RECT work = work_area_of(owner ? owner->hwnd_ : nullptr);
    const UINT likely = dpi_of(owner ? owner->hwnd_ : nullptr);
    const RECT outer = outer_rect(MulDiv(spec_.clientWidth, static_cast<int>(likely), 1440),
                                  MulDiv(spec_.clientHeight, static_cast<int>(likely), 1440), style_, exStyle_, likely);
    // ... and where it will be shown, so that showing it moves nothing.
    const ui::Point at = firstPlace(outer.right - outer.left, outer.bottom - outer.top,
                                    {work.left, work.top, work.right - work.left, work.bottom - work.top});
    hwnd_ = CreateWindowExW(exStyle_, kFormClass, widen(spec_.caption).c_str(), style_, at.x, at.y,
                            outer.right - outer.left, outer.bottom - outer.top, owner ? owner->hwnd_ : nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw Failure(static_cast<int>(GetLastError()), "window");
    dpi_ = dpi_of(hwnd_);
    makeFonts();
    createControls();
    if (dpi_ != likely) sizeWindow();
    if (spec_.appIcon) setWindowIcon(Picture::AppIcon);
    system_.added(hwnd_);
}

Win32View::~Win32View() {
    if (hwnd_) {
        HWND h = hwnd_;
        system_.removed(h);
        // DestroyWindow still sends messages. With the user data cleared, proc gives them to the
        // default procedure and not to an object being torn down. The fonts go last, after the
        // controls that were drawn in them.
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        DestroyWindow(h);
    }
    if (font_) DeleteObject(font_);
    if (boldFont_) DeleteObject(boldFont_);
}

Win32View::Control& Win32View::at(ui::ControlId control) {
    row(control);  // a control of another form is refused
    // controls_ runs parallel to the rows of spec_.controls, so a row number indexes both. The
    // index itself is unchecked, hence the check before it.
    return controls_[control.row()];
}

const Win32View::Control& Win32View::at(ui::ControlId control) const {
    return const_cast<Win32View*>(this)->at(control);
}

// Finds a control only once its creation has returned and its handle is stored. Callers must
// expect null for messages sent while it is being made, and for windows that are no control of
// this form.
Win32View::Control* Win32View::byWindow(HWND hwnd) {
    for (auto& c : controls_)
        if (c.hwnd == hwnd) return &c;
    return nullptr;
}


// The window's size; the window view places it when it is first shown.
void Win32View::sizeWindow() {
    const RECT r = outer_rect(px(spec_.clientWidth), px(spec_.clientHeight), style_, exStyle_, dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

ui::Rect Win32View::frame() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

ui::Rect Win32View::workArea() const {
    const RECT r = work_area_of(hwnd_);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32View::moveFrame(int left, int top) {
    RECT r;
    if (GetWindowRect(hwnd_, &r) && r.left == left && r.top == top) return;  // already there
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void Win32View::focusFirst() {
    HWND first = savedFocus_;
    // A child of a hidden window does not count as visible, so before the window shows, or when
    // the saved control has been disabled or hidden, the first tab stop is taken.
    if (!first || !IsWindowEnabled(first) || !IsWindowVisible(first))
        first = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    if (first) SetFocus(first);
}

// The lists.

std::unique_ptr<ui::BrowseLists> Win32View::makeLists() { return std::make_unique<Win32BrowseLists>(); }

void Win32View::showListItems(ui::ControlId list) {
    const Control& c = at(list);
    switch (lists().listOf(list).value()) {
        case ui::BrowseList::Drives: show_drives(c.hwnd, lists()); break;
        case ui::BrowseList::Folders: show_folders(c.hwnd, lists()); break;
        case ui::BrowseList::Files: show_files(c.hwnd, lists()); break;
    }
}

void Win32View::setTimer(int ms) {
    timerInterval_ = ms;
    // Setting a timer that is already running replaces it, so the new interval counts from now;
    // zero or less stops it.
    if (ms > 0)
        SetTimer(hwnd_, kTimerId, static_cast<UINT>(ms), nullptr);
    else
        KillTimer(hwnd_, kTimerId);
}

// The window.

void Win32View::setIcon(Picture picture) {
    // The sizes the system asks for at the window's density.
    iconSet_ = true;
    HICON big = picture_icon(picture, system_metric(SM_CXICON, dpi_));
    HICON small = picture_icon(picture, system_metric(SM_CXSMICON, dpi_));
    // At the system's density these are the window class's own icons, which
    // the window shows unless it is given others: giving them again would
    // only cost the start (under Wine each one is sent to the X server).
    if (!iconsGiven_ && big == reinterpret_cast<HICON>(GetClassLongPtrW(hwnd_, GCLP_HICON)) &&
        small == reinterpret_cast<HICON>(GetClassLongPtrW(hwnd_, GCLP_HICONSM)))
        return;
    iconsGiven_ = true;
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void Win32View::showWindow() {
    if (IsIconic(hwnd_))
        ShowWindow(hwnd_, SW_RESTORE);
    else
        ShowWindow(hwnd_, shownOnce_ ? SW_SHOW : SW_SHOWNORMAL);
    // Later showings leave the focus to WM_ACTIVATE, which returns it to savedFocus_.
    if (!shownOnce_) {
        shownOnce_ = true;
        focusFirst();
    }
}

void Win32View::runModal() {
    modal_ = true;
    // Cleared so that a window closed earlier can be run again; otherwise the loop would end
    // before its first message.
    closed_ = false;
    HWND ownerWindow = owner_ ? owner_->hwnd_ : nullptr;
    // Modal: the owner takes no input until this window has closed. The loop
    // below goes on dispatching every message of the thread, so the owner's
    // timer keeps ticking.
    if (ownerWindow) EnableWindow(ownerWindow, FALSE);
    showWindow();
    SetForegroundWindow(hwnd_);
    focusFirst();
    MSG msg;
    while (!closed_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // GetMessageW has taken WM_QUIT off the queue. Unless it is posted again, only this
            // loop would end and the program's own would go on waiting.
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
            break;
        }
        if (got == -1) break;
        system_.dispatch(msg);
    }
    // The owner first, so that it, not some other program, becomes active.
    if (ownerWindow) EnableWindow(ownerWindow, TRUE);
    // After closeWindow the window is hidden already; when WM_QUIT or an error ended the loop, it
    // is hidden here.
    ShowWindow(hwnd_, SW_HIDE);
    if (ownerWindow) SetActiveWindow(ownerWindow);
    modal_ = false;
}

void Win32View::hideWindow() { ShowWindow(hwnd_, SW_HIDE); }

void Win32View::minimiseWindow() { ShowWindow(hwnd_, SW_MINIMIZE); }

bool Win32View::windowVisible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Win32View::activateWindow() {
    // While a dialog of ours is open over this window, that dialog is the one
    // that can take the focus.
    HWND target = GetLastActivePopup(hwnd_);
    // A closed dialog is hidden, not destroyed, so the last active popup can be an invisible one.
    if (!target || !IsWindowVisible(target)) target = hwnd_;
    SetForegroundWindow(target);
    SetActiveWindow(target);
}

void Win32View::closeWindow() {
    // A repeated close does nothing until runModal clears closed_. The window itself lives until
    // the destructor, so the controls' text can still be read after closing.
    if (closed_) return;
    closed_ = true;
    if (modal_) {
        HWND ownerWindow = owner_ ? owner_->hwnd_ : nullptr;
        if (ownerWindow) EnableWindow(ownerWindow, TRUE);
        ShowWindow(hwnd_, SW_HIDE);
        PostMessageW(hwnd_, WM_NULL, 0, 0);  // wakes the modal loop
        return;
    }
    ShowWindow(hwnd_, SW_HIDE);
}

// The main window unloaded: the message loop ends, and with it the program.
void Win32View::endRun() { PostQuitMessage(0); }

ui::MessageAnswer Win32View::showMessage(std::string_view title, const std::string& text, ui::MessageKind kind) {
    const UINT flags = kind == ui::MessageKind::Question ? MB_ICONQUESTION | MB_YESNO : MB_ICONWARNING | MB_OK;
    const int r = MessageBoxW(hwnd_, widen(text).c_str(), widen(title).c_str(), flags);
    // A question offers just Yes and No; the warning's OK, and the 0 of a box that could not be
    // made, come back as Ok.
    if (r == IDYES) return ui::MessageAnswer::Yes;
    if (r == IDNO) return ui::MessageAnswer::No;
    return ui::MessageAnswer::Ok;
}

LRESULT Win32View::message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_GETOBJECT:
            readerArrives();
            break;
        case WM_SETCURSOR:
        case WM_MOUSEMOVE:
            pointerArrives();
            break;
        case WM_COMMAND:
            command(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
            return 0;
        case WM_TIMER:
            if (wp == kTimerId) {
                timerTick();
                return 0;
            }
            break;
        case WM_CLOSE:
            closeRequest();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND f = GetFocus();
                if (f && IsChild(hwnd_, f)) savedFocus_ = f;
            } else {
                focusFirst();
            }
            return 0;
        case WM_MEASUREITEM: {
            // Sent while the folder list is being made, before it is known here.
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            if (m->CtlType != ODT_LISTBOX) break;
            m->itemHeight = folder_item_height(font_);
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            const Control* list = d->CtlType == ODT_LISTBOX ? byWindow(d->hwndItem) : nullptr;
            if (!list) break;
            draw_folder_item(*d, px(list->spec->indent));
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            if (HBRUSH brush = controlColours(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp)))
                return reinterpret_cast<LRESULT>(brush);
            break;
        case WM_GETICON:
            // A window that shows its class's icons names them when asked
            // for its own, as the shell finds them.
            if (iconSet_ && !iconsGiven_ && (wp == ICON_BIG || wp == ICON_SMALL))
                return static_cast<LRESULT>(GetClassLongPtrW(hwnd_, wp == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
            break;
        case WM_DPICHANGED: {  // the window moved to a monitor of another dpi
            dpi_ = HIWORD(wp);
            makeFonts();
            for (auto& c : controls_) applyFont(c);
            for (auto& c : controls_)
                if (c.spec->kind == ControlKind::Image && SendMessageW(c.hwnd, STM_GETICON, 0, 0))
                    setControlPicture(id(c), Picture::AppIcon, ui::picture_size(*c.spec));
            if (iconSet_) setWindowIcon(Picture::AppIcon);
            layout();
            const RECT* suggested = reinterpret_cast<const RECT*>(lp);
            const RECT r = outer_rect(px(spec_.clientWidth), px(spec_.clientHeight), style_, exStyle_, dpi_);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            // Where the frame keeps another density's size than the one
            // reckoned with, the client area is made right by the difference.
            RECT client;
            GetClientRect(hwnd_, &client);
            const int dw = px(spec_.clientWidth) - client.right, dh = px(spec_.clientHeight) - client.bottom;
            if (dw || dh)
                SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK Win32View::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* self = static_cast<Win32View*>(cs->lpCreateParams);
        // Set here as well as in the constructor, since message needs hwnd_ for what arrives
        // before CreateWindowExW returns.
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32View*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE find no object yet. WM_NCCREATE itself goes to the default
    // procedure, whose answer lets the creation go on.
    if (!self || msg == WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->message(msg, wp, lp);
}

}  // namespace ringvaka::win32
