// What the Win32 tests share: the program put together in the test process
// (real windows, real tray component over a recording shell call, recording
// sound and launcher, a clock the test sets, a temporary program folder) and
// ways to act inside a modal loop.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <cwchar>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/services_win32.h"
#include "platform/win32/text.h"
#include "platform/win32/tray.h"
#include "platform/win32/window_system.h"
#include "storage/filesystem.h"
#include "storage/settings.h"
#include "support/bare_form.h"
#include "support/program_folder.h"
#include "support/recorders.h"
#include "ui/frmbladdra.h"
#include "ui/frmom.h"
#include "ui/frmmain.h"
#include "ui/module1.h"

namespace ringvaka::test {

using ui::frmbläddra;
using ui::frmmain;
using ui::frmom;

using win32::narrow;
using win32::widen;
using win32::Win32WindowSystem;

// Every Shell_NotifyIconW call the tray component makes, passed on to the
// real one.
// Each call also notes the visible top-level windows of the thread that had
// been drawn by then: nothing of them or their controls left to paint.
struct ShellCall {
    DWORD message;
    UINT flags;
    std::wstring tip;
    HICON icon;
    UINT callbackMessage;
    BOOL result;
    std::vector<HWND> drawn;
};
inline std::vector<ShellCall>& shell_calls() {
    static std::vector<ShellCall> calls;
    return calls;
}
inline std::vector<HWND> drawn_windows() {
    std::vector<HWND> drawn;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            if (!IsWindowVisible(h)) return TRUE;
            bool left = GetUpdateRect(h, nullptr, FALSE) != FALSE;
            EnumChildWindows(
                h,
                [](HWND c, LPARAM l) -> BOOL {
                    if (IsWindowVisible(c) && GetUpdateRect(c, nullptr, FALSE)) *reinterpret_cast<bool*>(l) = true;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&left));
            if (!left) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&drawn));
    return drawn;
}
inline BOOL WINAPI recording_shell(DWORD message, PNOTIFYICONDATAW data) {
    std::vector<HWND> drawn = drawn_windows();
    const BOOL r = Shell_NotifyIconW(message, data);
    shell_calls().push_back(
        {message, data->uFlags, data->szTip, data->hIcon, data->uCallbackMessage, r, std::move(drawn)});
    return r;
}
// The first NIM_ADD the tray component made, if it made one.
inline const ShellCall* first_add() {
    for (const ShellCall& c : shell_calls())
        if (c.message == NIM_ADD) return &c;
    return nullptr;
}

// Handles the messages waiting for this thread, as the program's loop does.
inline void pump(Win32WindowSystem& windows) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        windows.dispatch(msg);
    }
}

// Whether WM_QUIT waits in the queue (taken out when it does).
inline bool quit_posted() {
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// Steps run from a thread timer, so also inside a modal loop (a message box,
// a modal window): each is called every 20 ms until it returns true.
using Step = std::function<bool()>;
inline std::map<UINT_PTR, Step>& pending_steps() {
    static std::map<UINT_PTR, Step> steps;
    return steps;
}
inline void CALLBACK run_step(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = pending_steps().find(id);
    if (it == pending_steps().end()) {
        KillTimer(nullptr, id);
        return;
    }
    Step step = it->second;
    if (step()) {
        KillTimer(nullptr, id);
        pending_steps().erase(id);
    }
}
inline void when(Step step) {
    const UINT_PTR id = SetTimer(nullptr, 0, 20, &run_step);
    pending_steps()[id] = std::move(step);
}

// A visible top-level window of this thread with the class (and title).
inline HWND thread_window(const wchar_t* cls, const wchar_t* title = nullptr) {
    struct Search {
        const wchar_t* cls;
        const wchar_t* title;
        HWND found;
    } s{cls, title, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t buf[256];
            GetClassNameW(h, buf, 256);
            if (wcscmp(buf, s->cls) != 0 || !IsWindowVisible(h)) return TRUE;
            if (s->title) {
                GetWindowTextW(h, buf, 256);
                if (wcscmp(buf, s->title) != 0) return TRUE;
            }
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

inline std::wstring window_text(HWND h) {
    wchar_t buf[1024] = L"";
    GetWindowTextW(h, buf, 1024);
    return buf;
}

// The items of a list box.
inline std::vector<std::string> items(HWND list) {
    std::vector<std::string> out;
    const auto n = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        wchar_t buf[512] = L"";
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        out.push_back(narrow(buf));
    }
    return out;
}

// A user's selection in a list box: the item, then the notification.
inline void choose(HWND dialog, HWND list, const std::string& item, WORD notification) {
    const auto i = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(widen(item).c_str()));
    ASSERT_NE(i, LB_ERR) << item;
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), notification), reinterpret_cast<LPARAM>(list));
}

// What a message box showed.
struct SeenBox {
    std::wstring title, text;
    bool ok = false, yes = false, no = false, cancel = false;
    HICON icon = nullptr;
    HWND owner = nullptr;
};

// Answers the next message box of this thread with the button, noting what
// it showed (and calling noted, when given, before the answer).
inline void answer_box(int button, SeenBox& seen, std::function<void()> noted = {}) {
    when([button, &seen, noted] {
        HWND box = thread_window(L"#32770");
        if (!box) return false;
        seen.title = window_text(box);
        wchar_t text[1024] = L"";
        GetDlgItemTextW(box, 0xFFFF, text, 1024);
        seen.text = text;
        seen.ok = GetDlgItem(box, IDOK) != nullptr;
        seen.yes = GetDlgItem(box, IDYES) != nullptr;
        seen.no = GetDlgItem(box, IDNO) != nullptr;
        seen.cancel = GetDlgItem(box, IDCANCEL) != nullptr && IsWindowVisible(GetDlgItem(box, IDCANCEL));
        // The icon: the one static control that shows an icon.
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            HICON i = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0));
            if (i) seen.icon = i;
        }
        seen.owner = GetWindow(box, GW_OWNER);
        if (noted) noted();
        SendMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return true;
    });
}

// The program, put together in this process.
struct App {
    ProgramFolder folder;
    Win32WindowSystem windows;
    RecordingSound sound;
    RecordingLauncher launcher;
    win32::Sound realSound;
    win32::ShellLauncher realLauncher{[this] { return windows.mainWindow(); }};
    win32::NotifyIcon tray{&recording_shell};
    SetClock clock;
    const bool real;  // the real player and shell launch instead of the recorders
    ui::Environment env;
    std::unique_ptr<ui::frmmain> main;
    int ended = 0;  // times the program was ended at once

    explicit App(bool realServices = false)
        : real(realServices),
          env{windows,
              real ? static_cast<SoundService&>(realSound) : sound,
              real ? static_cast<Launcher&>(realLauncher) : launcher,
              tray,
              clock,
              &ringvaka::fil_finns,
              folder.dir(),
              0,
              0} {
        shell_calls().clear();
        windows.onEndProgram = [this] { ++ended; };
        win32::program_version(env.versionMajor, env.versionMinor);
    }
    // The start procedure, up to the tray icon (which comes once the window
    // has been drawn); the settings files are written before it.
    void start() {
        main = ui::Module1(env);
        pump();
        for (int i = 0; i < 200 && !first_add(); ++i) {
            Sleep(10);
            pump();
        }
    }
    void pump() { test::pump(windows); }
    HWND window() const { return Win32WindowSystem::windowOf(main->view()); }
    HWND control(ui::ControlId name) const { return Win32WindowSystem::controlOf(main->view(), name); }
    std::string text(ui::ControlId name) const { return narrow(window_text(control(name))); }
    void setText(ui::ControlId name, const std::string& t) { SetWindowTextW(control(name), widen(t).c_str()); }
    bool enabled(ui::ControlId name) const { return IsWindowEnabled(control(name)) != FALSE; }
    // A real press: the button's own click, ignored while it is disabled.
    void click(ui::ControlId name) {
        SendMessageW(control(name), BM_CLICK, 0, 0);
        pump();
    }
    // A tick of Timer1, as the system delivers it.
    void tick() {
        SendMessageW(window(), WM_TIMER, 1, 0);
        pump();
    }
    // A sound file that the presence test finds.
    std::string wav(const std::string& name = "ring.wav") { return folder.write(name, "RIFF....WAVE"); }
    // Valid settings, then "Aktivera".
    void arm(const std::string& time = "07:30", const std::string& rings = "3", const std::string& minutes = "1") {
        setText(frmmain::txtljud, wav());
        setText(frmmain::txttid, time);
        setText(frmmain::txtupprepa, rings);
        setText(frmmain::txtintervall, minutes);
        click(frmmain::cmdaktivera);
    }
};

}  // namespace ringvaka::test
