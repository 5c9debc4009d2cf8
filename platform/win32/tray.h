// The program's own tray icon component over Shell_NotifyIconW: hover text,
// picture, showing, and a MouseDown event for a press of any mouse button on
// the icon. It takes its icon away when destroyed and puts it back when the
// shell restarts (the "TaskbarCreated" message).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "services/services.h"

namespace ringvaka::win32 {

// Shell_NotifyIconW, with the shell's DLL loaded at the first call: the icon
// comes after the window's first drawing, and the start does not load the
// shell before it.
BOOL WINAPI shell_notify_icon(DWORD message, PNOTIFYICONDATAW data);

class NotifyIcon : public TrayIcon {
public:
    // The shell call; tests pass one that records the calls.
    using ShellCall = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAW data);

    explicit NotifyIcon(ShellCall shell = &shell_notify_icon);
    ~NotifyIcon() override;
    NotifyIcon(const NotifyIcon&) = delete;
    NotifyIcon& operator=(const NotifyIcon&) = delete;

    void ToolTipText(const std::string& text) override;
    void IconPicture(Picture picture) override;
    void ShowIcon() override;
    bool available() const override;

    // Takes the icon out of the notification area (also done on destruction).
    void remove();

    // The hidden window that receives the icon's messages, made at its first
    // need (at the latest by ShowIcon): at start it is not the process's
    // first window, which costs the most.
    HWND window();
    static constexpr UINT kCallbackMessage = WM_APP + 1;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    NOTIFYICONDATAW data(UINT flags) const;
    void modify(UINT flags);

    ShellCall shell_;
    HWND hwnd_ = nullptr;
    UINT taskbarCreated_ = 0;
    std::wstring tip_;
    HICON icon_ = nullptr;
    bool shown_ = false;  // ShowIcon was called and the icon not removed
    bool added_ = false;  // the shell took the icon
};

}  // namespace ringvaka::win32
