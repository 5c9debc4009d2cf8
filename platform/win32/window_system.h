// The window system on Windows: real Win32 windows built from the forms'
// control tables, wired to the forms' handlers.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/view.h"

namespace ringvaka::win32 {

class Win32View;

class Win32WindowSystem : public ui::WindowSystem {
public:
    Win32WindowSystem();
    ~Win32WindowSystem() override;

    void initCommonControls() override;
    std::unique_ptr<ui::FormView> createView(ui::Form& form, ui::FormView* owner) override;
    // Runs the hook when one is set (the program: remove the tray icon and
    // exit the process at once); without one it posts WM_QUIT.
    void endProgram() override;
    std::function<void()> onEndProgram;
    // A zero timer of the thread: its message comes only once no window of
    // the thread waits for its WM_PAINT any more, so the first one is the
    // moment. As long as the windows draw at all, that is long before latest.
    void afterFirstDrawing(std::chrono::milliseconds latest, std::function<void()> step) override;

    // The main window: the first window made without an owner (the owner of
    // the shell's messages about opened files).
    HWND mainWindow() const { return main_; }

    // The message loop of the program; returns the WM_QUIT code.
    int run();
    // Handles one message as the loop does (the tab keys of our windows go
    // through IsDialogMessage).
    void dispatch(MSG& msg);

    // For tests: the window of a view, a control's window, the last timer
    // interval a view set.
    static HWND windowOf(const ui::FormView& view);
    static HWND controlOf(const ui::FormView& view, ui::ControlId control);
    static int timerIntervalOf(const ui::FormView& view);
    // A control of one of our windows found by its window handle.
    static HWND controlOfWindow(HWND window, ui::ControlId control);

private:
    friend class Win32View;
    void added(HWND hwnd);
    void removed(HWND hwnd);

    HWND main_ = nullptr;
    std::vector<HWND> windows_;
};

}  // namespace ringvaka::win32
