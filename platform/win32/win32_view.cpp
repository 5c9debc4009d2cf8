#include "platform/win32/win32_view.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/lists.h"
#include "platform/win32/services_win32.h"
#include "platform/win32/text.h"
#include "ui/accessibility.h"
#include "ui/layout.h"
#include "ui/typeface.h"

namespace ringvaka::win32 {

using ui::ControlKind;
using ui::ControlSpec;
using ui::FormSpec;

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr int kFirstControlId = 100;  // below are IDOK, IDCANCEL and friends

template <class F>
F system_function(const wchar_t* dll, const char* name) {
    HMODULE m = GetModuleHandleW(dll);
    FARPROC p = m ? GetProcAddress(m, name) : nullptr;
    // Through void (*)(): the one function pointer type that converts to any.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}

// Gives a control the name a screen reader says for it, through the system's
// annotation service (dynamic annotation of the standard accessible object).
// Where the system offers no such service, the control keeps the name the
// system gives it.
void annotate_name(HWND hwnd, std::string_view name) {
    static const GUID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
    static const GUID kIAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
    static const GUID kPropIdAccName = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
    if (!enter_apartment()) return;
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                                   reinterpret_cast<void**>(&services))) &&
        services) {
        const std::wstring text = widen(name);
        services->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kPropIdAccName, text.c_str());
        services->Release();
    }
}

// Whether a screen reader (any client of the accessibility interfaces) has
// asked one of the program's windows for its accessible object. Until one
// does, the names wait in the controls: the apartment, the accessibility
// library and the annotation service cost a start that no reader hears.
bool reader_seen = false;

UINT dpi_of(HWND hwnd) {
    using F = UINT(WINAPI*)(HWND);
    static const F get = system_function<F>(L"user32.dll", "GetDpiForWindow");
    if (get && hwnd) {
        const UINT d = get(hwnd);
        if (d) return d;
    }
    HDC dc = GetDC(nullptr);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return d > 0 ? static_cast<UINT>(d) : 96;
}

// The strikes of the classic face as this system has it: each raster size
// of MS Sans Serif, by the pixel size it is drawn for (its cells' height less
// their internal leading). None where the system has no such raster face.
const std::vector<ui::Strike>& classic_strikes_here() {
    static const std::vector<ui::Strike> strikes = [] {
        std::vector<ui::Strike> found;
        LOGFONTW lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy_s(lf.lfFaceName, L"MS Sans Serif");
        HDC dc = GetDC(nullptr);
        EnumFontFamiliesExW(
            dc, &lf,
            [](const LOGFONTW*, const TEXTMETRICW* tm, DWORD type, LPARAM into) -> int {
                if (type & RASTER_FONTTYPE)
                    reinterpret_cast<std::vector<ui::Strike>*>(into)->push_back(
                        {tm->tmHeight - tm->tmInternalLeading, tm->tmHeight});
                return 1;
            },
            reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, dc);
        return found;
    }();
    return strikes;
}

std::wstring window_text(HWND h) {
    const int n = GetWindowTextLengthW(h);
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(h, w.data(), n + 1);
    w.resize(static_cast<size_t>(std::max(got, 0)));
    return w;
}

RECT outer_rect(int width, int height, DWORD style, DWORD exStyle, UINT dpi) {
    RECT r{0, 0, width, height};
    using F = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const F adjust = system_function<F>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (adjust)
        adjust(&r, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return r;
}

RECT work_area_of(HWND hwnd) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    HMONITOR m = hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST)
                      : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    GetMonitorInfoW(m, &mi);
    return mi.rcWork;
}

}  // namespace

int system_metric(int index, UINT dpi) {
    using F = int(WINAPI*)(int, UINT);
    static const F get = system_function<F>(L"user32.dll", "GetSystemMetricsForDpi");
    return get ? get(index, dpi) : GetSystemMetrics(index);
}

Win32View::Win32View(Win32WindowSystem& system, ui::Form& form, Win32View* owner)
    : FormView(form, owner), system_(system), spec_(form.spec()), owner_(owner) {
    if (spec_.border == ui::Border::Sizable) {
        style_ = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
        exStyle_ = spec_.showInTaskbar ? WS_EX_APPWINDOW : 0;
    } else {
        style_ = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        exStyle_ = WS_EX_DLGMODALFRAME | (spec_.showInTaskbar ? WS_EX_APPWINDOW : 0);
    }
    // Made where it will stand, so that it takes that monitor's dpi.
    const RECT work = work_area_of(owner ? owner->hwnd_ : nullptr);
    hwnd_ = CreateWindowExW(exStyle_, kFormClass, widen(spec_.caption).c_str(), style_, work.left, work.top,
                            100, 100, owner ? owner->hwnd_ : nullptr, nullptr, GetModuleHandleW(nullptr),
                            this);
    if (!hwnd_) throw Failure(static_cast<int>(GetLastError()), "window");
    dpi_ = dpi_of(hwnd_);
    makeFonts();
    createControls();
    layout();
    sizeWindow();
    if (spec_.appIcon) setWindowIcon(Picture::AppIcon);
    system_.added(hwnd_);
}

Win32View::~Win32View() {
    if (hwnd_) {
        HWND h = hwnd_;
        system_.removed(h);
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        DestroyWindow(h);
    }
    if (font_) DeleteObject(font_);
    if (boldFont_) DeleteObject(boldFont_);
}

Win32View::Control& Win32View::at(ui::ControlId control) {
    row(control);  // a control of another form is refused
    return controls_[control.row()];
}

const Win32View::Control& Win32View::at(ui::ControlId control) const {
    return const_cast<Win32View*>(this)->at(control);
}

Win32View::Control* Win32View::byWindow(HWND hwnd) {
    for (auto& c : controls_)
        if (c.hwnd == hwnd) return &c;
    return nullptr;
}

void Win32View::makeFonts() {
    if (font_) DeleteObject(font_);
    if (boldFont_) DeleteObject(boldFont_);
    // MS Sans Serif 8.25 pt: 825/7200 of an inch, in the classic raster face
    // where the system has a strike of that size, else in the system's
    // outline face of the same widths; one face for the whole window.
    const int height = -MulDiv(825, static_cast<int>(dpi_), 7200);
    const bool classic =
        ui::window_face(classic_strikes_here(), ui::kFontPoints, dpi_, 1.0) == ui::Face::Classic;
    const wchar_t* face = classic ? L"MS Sans Serif" : L"Microsoft Sans Serif";
    auto make = [&](int weight) {
        return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
    };
    font_ = make(FW_NORMAL);
    boldFont_ = make(FW_BOLD);
}

void Win32View::applyFont(Control& c) {
    SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c.bold ? boldFont_ : font_), TRUE);
    // The folder list draws its own items: their height follows the font.
    if (c.spec->kind == ControlKind::DirList)
        SendMessageW(c.hwnd, LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(folder_item_height(font_)));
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
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, inst,
                               nullptr);

    for (const ControlSpec* s : order) {
        const size_t i = static_cast<size_t>(s - spec_.controls.data());
        Control& c = controls_[i];
        const wchar_t* cls = L"STATIC";
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
        DWORD ex = 0;
        std::wstring caption = widen(s->caption);
        switch (s->kind) {
            case ControlKind::Frame:
                cls = L"BUTTON";
                style |= BS_GROUPBOX;
                caption.clear();
                break;
            case ControlKind::Label:
                style |= SS_LEFT | SS_NOPREFIX;
                break;
            case ControlKind::TextBox:
                cls = L"EDIT";
                style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
                if (!s->borderless) ex |= WS_EX_CLIENTEDGE;
                break;
            case ControlKind::Button:
                cls = L"BUTTON";
                style |= WS_TABSTOP | BS_PUSHBUTTON;
                break;
            case ControlKind::Image:
                style |= SS_ICON | SS_REALSIZEIMAGE;
                caption.clear();
                break;
            case ControlKind::DriveList:
                cls = L"COMBOBOX";
                style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
                caption.clear();
                break;
            case ControlKind::DirList:
            case ControlKind::FileList:
                cls = L"LISTBOX";
                style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
                if (s->kind == ControlKind::DirList) style |= kFolderListStyle;
                ex |= WS_EX_CLIENTEDGE;
                caption.clear();
                break;
        }
        if (s->visible) style |= WS_VISIBLE;
        if (!s->enabled) style |= WS_DISABLED;
        c.hwnd = CreateWindowExW(ex, cls, caption.c_str(), style, 0, 0, 0, 0, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)), inst,
                                 nullptr);
        if (!c.hwnd) throw Failure(static_cast<int>(GetLastError()), "control");
        applyFont(c);
        // A reader's first request may come to any control: each one tells.
        SetWindowSubclass(c.hwnd, &Win32View::controlProc, 0, reinterpret_cast<DWORD_PTR>(this));
        if (const std::string_view spoken = ui::accessible_name(spec_, *s); !spoken.empty()) {
            c.spoken = std::string(spoken);
            if (reader_seen) annotate_name(c.hwnd, spoken);
        }
        c.accepted = caption;
        if (s->kind == ControlKind::Image && s->appIcon) setPicture(spec_.idOf(*s), Picture::AppIcon);
        if (!s->tooltip.empty() && tooltip_) {
            TTTOOLINFOW ti{};
            ti.cbSize = sizeof ti;
            ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            ti.hwnd = hwnd_;
            ti.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
            std::wstring tip = widen(s->tooltip);
            ti.lpszText = tip.data();
            SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        }
    }
    startLists();
}

void Win32View::layout() {
    for (auto& c : controls_) {
        int x = c.left, y = c.spec->top;
        if (const ControlSpec* frame = spec_.parent(*c.spec)) {
            const Control& f = at(spec_.idOf(*frame));
            x += f.left;
            y += f.spec->top;
        }
        int h = c.spec->height;
        // A drop-down list's height is that of its open list.
        const int extra = c.spec->kind == ControlKind::DriveList ? 3000 : 0;
        if (c.spec->kind == ControlKind::Image) {
            // An image takes the size of its picture.
            SetWindowPos(c.hwnd, nullptr, px(x), px(y), 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
            continue;
        }
        SetWindowPos(c.hwnd, nullptr, px(x), px(y), px(c.spec->width), px(h + extra),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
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
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void Win32View::focusFirst() {
    HWND first = savedFocus_;
    if (!first || !IsWindowEnabled(first) || !IsWindowVisible(first))
        first = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    if (first) SetFocus(first);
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
    at(control).left = twips;
    layout();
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

void Win32View::setControlName(ui::ControlId control, const std::string& name) {
    Control& c = at(control);
    if (c.spoken == name) return;
    c.spoken = name;
    if (reader_seen) annotate_name(c.hwnd, name);
}

void Win32View::readerArrives() {
    if (reader_seen) return;
    reader_seen = true;
    for (HWND w : system_.windows_)
        if (auto* view = reinterpret_cast<Win32View*>(GetWindowLongPtrW(w, GWLP_USERDATA)))
            for (const Control& c : view->controls_)
                if (!c.spoken.empty()) annotate_name(c.hwnd, c.spoken);
}

LRESULT CALLBACK Win32View::controlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR view) {
    // The names are in place before the system makes the control's
    // accessible object, which reads them.
    if (msg == WM_GETOBJECT) reinterpret_cast<Win32View*>(view)->readerArrives();
    return DefSubclassProc(hwnd, msg, wp, lp);
}

void Win32View::setTimer(int ms) {
    timerInterval_ = ms;
    if (ms > 0)
        SetTimer(hwnd_, kTimerId, static_cast<UINT>(ms), nullptr);
    else
        KillTimer(hwnd_, kTimerId);
}

// The window.

void Win32View::setIcon(Picture picture) {
    // The sizes the system asks for at the window's density.
    iconSet_ = true;
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(picture_icon(picture, system_metric(SM_CXICON, dpi_))));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(picture_icon(picture, system_metric(SM_CXSMICON, dpi_))));
}

void Win32View::showWindow() {
    if (IsIconic(hwnd_))
        ShowWindow(hwnd_, SW_RESTORE);
    else
        ShowWindow(hwnd_, shownOnce_ ? SW_SHOW : SW_SHOWNORMAL);
    if (!shownOnce_) {
        shownOnce_ = true;
        focusFirst();
    }
}

void Win32View::runModal() {
    modal_ = true;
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
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
            break;
        }
        if (got == -1) break;
        system_.dispatch(msg);
    }
    // The owner first, so that it, not some other program, becomes active.
    if (ownerWindow) EnableWindow(ownerWindow, TRUE);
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
    if (!target || !IsWindowVisible(target)) target = hwnd_;
    SetForegroundWindow(target);
    SetActiveWindow(target);
}

void Win32View::closeWindow() {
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
    if (r == IDYES) return ui::MessageAnswer::Yes;
    if (r == IDNO) return ui::MessageAnswer::No;
    return ui::MessageAnswer::Ok;
}

// Events.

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

LRESULT Win32View::message(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_GETOBJECT:
            readerArrives();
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
        case WM_CTLCOLOREDIT: {
            Control* c = byWindow(reinterpret_cast<HWND>(lp));
            HDC dc = reinterpret_cast<HDC>(wp);
            if (c && c->spec->kind == ControlKind::Label) {
                SetTextColor(dc, c->colour.kind == ui::Colour::Rgb
                                     ? RGB(c->colour.r, c->colour.g, c->colour.b)
                                     : GetSysColor(COLOR_BTNTEXT));
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            if (c && c->spec->kind == ControlKind::TextBox && c->spec->borderless) {
                // Reads like a label: the button face behind the text.
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        }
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
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32View*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || msg == WM_NCCREATE) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->message(msg, wp, lp);
}

}  // namespace ringvaka::win32
