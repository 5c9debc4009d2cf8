#include "platform/win32/tray.h"

#include <algorithm>

#include "platform/win32/services_win32.h"
#include "platform/win32/text.h"
#include "services/failure.h"

namespace ringvaka::win32 {
namespace {

constexpr UINT kIconId = 1;
constexpr wchar_t kClassName[] = L"RingvakaTrayIcon";

void register_class() {
    static bool done = false;
    if (done) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);
    done = true;
}

}  // namespace

BOOL WINAPI shell_notify_icon(DWORD message, PNOTIFYICONDATAW data) {
    static const auto call = system_function<decltype(&Shell_NotifyIconW)>(L"shell32.dll", "Shell_NotifyIconW", true);
    if (!call) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return call(message, data);
}

NotifyIcon::NotifyIcon(ShellCall shell) : shell_(shell) {
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
}

HWND NotifyIcon::window() {
    if (hwnd_) return hwnd_;
    register_class();
    // A hidden top-level window rather than a message-only one: only
    // top-level windows receive the shell's "TaskbarCreated" broadcast.
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Ringvaka tray", WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotifyIcon::proc));
    }
    return hwnd_;
}

NotifyIcon::~NotifyIcon() {
    remove();
    if (hwnd_) DestroyWindow(hwnd_);
}

NOTIFYICONDATAW NotifyIcon::data(UINT flags) const {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = hwnd_;
    d.uID = kIconId;
    d.uFlags = flags;
    d.uCallbackMessage = kCallbackMessage;
    d.hIcon = icon_;
    // The shell shows at most 127 characters of hover text.
    const size_t room = sizeof d.szTip / sizeof d.szTip[0] - 1;
    tip_.copy(d.szTip, std::min(room, tip_.size()));
    return d;
}

void NotifyIcon::modify(UINT flags) {
    if (!added_) return;
    NOTIFYICONDATAW d = data(flags);
    if (!shell_(NIM_MODIFY, &d)) throw Failure(static_cast<int>(GetLastError()), "tray icon");
}

void NotifyIcon::ToolTipText(const std::string& text) {
    tip_ = widen(text);
    modify(NIF_TIP);
}

void NotifyIcon::IconPicture(Picture picture) {
    icon_ = picture_icon(picture, GetSystemMetrics(SM_CXSMICON));
    modify(NIF_ICON);
}

void NotifyIcon::ShowIcon() {
    shown_ = true;
    if (added_) return;
    window();
    NOTIFYICONDATAW d = data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    added_ = shell_(NIM_ADD, &d) != FALSE;
    if (!added_) throw Failure(static_cast<int>(GetLastError()), "tray icon");
}

bool NotifyIcon::available() const { return added_ || FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr; }

void NotifyIcon::remove() {
    shown_ = false;
    if (!added_) return;
    NOTIFYICONDATAW d = data(0);
    shell_(NIM_DELETE, &d);
    added_ = false;
}

LRESULT CALLBACK NotifyIcon::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<NotifyIcon*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The icon's messages come in the shell's classic format (the icon is
    // never given NIM_SETVERSION): the icon's id in wParam and the mouse
    // message in lParam. Every shell, Wine's tray among them, reports a
    // button press this way, and a press of any button is all the icon
    // answers to; version 4 would add the pointer's place and keyboard
    // selection, which the icon has no use for.
    if (self && msg == kCallbackMessage && wp == kIconId) {
        int button = 0;
        switch (LOWORD(lp)) {
            case WM_LBUTTONDOWN: button = 1; break;
            case WM_RBUTTONDOWN: button = 2; break;
            case WM_MBUTTONDOWN: button = 4; break;
            default: break;
        }
        if (button) self->raiseMouseDown(button);
        return 0;
    }
    if (self && msg == self->taskbarCreated_ && self->taskbarCreated_ != 0) {
        // A new shell knows nothing of our icon: add it again.
        if (self->shown_) {
            NOTIFYICONDATAW d = self->data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
            // A shell that still knows the icon refuses to add it twice.
            self->added_ = self->shell_(NIM_ADD, &d) != FALSE || self->shell_(NIM_MODIFY, &d) != FALSE;
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace ringvaka::win32
