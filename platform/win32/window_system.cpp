/*
 * Registers the window class, creates the views and pumps the thread's messages. run() passes each
 * message to dispatch(), which gives dialog key handling to the windows listed in windows_;
 * added() and removed() keep that list. Delayed steps wait in a map shared by all window systems
 * and are run by a timer procedure when the loop dispatches their timer message. The map has no
 * lock, so steps have to be scheduled, run and dropped on one thread.
 */
#include "platform/win32/window_system.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

#include "platform/win32/services_win32.h"
#include "platform/win32/form_view.h"
#include "services/failure.h"

namespace ringvaka::win32 {

// The window system.

Win32WindowSystem::Win32WindowSystem() {
    // A drive without a medium must answer "not ready", never ask the user.
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Win32View::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour is passed as its index plus one, because index 0 would otherwise read as no
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    wc.hIcon = app_icon(GetSystemMetrics(SM_CXICON));
    wc.hIconSm = app_icon(GetSystemMetrics(SM_CXSMICON));
    RegisterClassExW(&wc);
}

namespace {

// The steps waiting for their timer, by the timer's id, with the window
// system they belong to: a thread's timer procedure is given nothing but
// the id.
struct WaitingStep {
    const Win32WindowSystem* owner;
    std::function<void()> step;
};
std::map<UINT_PTR, WaitingStep>& waiting_steps() {
    static std::map<UINT_PTR, WaitingStep> steps;
    return steps;
}

void CALLBACK run_waiting_step(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto& steps = waiting_steps();
    const auto it = steps.find(id);
    // KillTimer does not remove a timer message already queued, so an id may arrive after the
    // destructor dropped its step.
    if (it == steps.end()) return;
    // Moved out and erased before the call: the step may schedule another one, and a reused id
    // would otherwise overwrite the function still running.
    const std::function<void()> step = std::move(it->second.step);
    steps.erase(it);
    if (step) step();
}

}  // namespace

Win32WindowSystem::~Win32WindowSystem() {
    std::erase_if(waiting_steps(), [this](const auto& waiting) {
        if (waiting.second.owner != this) return false;
        KillTimer(nullptr, waiting.first);
        return true;
    });
}

void Win32WindowSystem::afterFirstDrawing(std::chrono::milliseconds, std::function<void()> step) {
    const UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &run_waiting_step);
    if (!id) throw Failure(static_cast<int>(GetLastError()), "timer");
    // Storing after SetTimer is early enough, since the procedure runs only when this thread
    // dispatches messages.
    waiting_steps()[id] = {this, std::move(step)};
}

void Win32WindowSystem::initCommonControls() { InitCommonControls(); }

std::unique_ptr<ui::FormView> Win32WindowSystem::createView(ui::Form& form, ui::FormView* owner) {
    auto* ownerView = dynamic_cast<Win32View*>(owner);
    auto view = std::make_unique<Win32View>(*this, form, ownerView);
    // Tests owner, not ownerView: a view whose owner is of another kind gets no Win32 owner, yet
    // does not become the main window.
    if (!owner && !main_) main_ = view->hwnd();
    return view;
}

void Win32WindowSystem::endProgram() {
    if (onEndProgram)
        onEndProgram();
    else
        PostQuitMessage(0);
}

void Win32WindowSystem::added(HWND hwnd) { windows_.push_back(hwnd); }

void Win32WindowSystem::removed(HWND hwnd) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), hwnd), windows_.end());
    if (hwnd == main_) main_ = nullptr;
}

void Win32WindowSystem::dispatch(MSG& msg) {
    if (msg.hwnd) {
        // Key messages name the focused control, while windows_ holds top-level windows. Thread
        // timer messages have no window and go straight to DispatchMessageW, which calls their
        // procedure.
        HWND top = GetAncestor(msg.hwnd, GA_ROOT);
        if (std::find(windows_.begin(), windows_.end(), top) != windows_.end() && IsDialogMessageW(top, &msg))
            return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int Win32WindowSystem::run() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        // GetMessageW returns -1 on failure, which a plain truth test would take for a message.
        if (got == -1) return 1;
        dispatch(msg);
    }
    return static_cast<int>(msg.wParam);
}

HWND Win32WindowSystem::windowOf(const ui::FormView& view) { return dynamic_cast<const Win32View&>(view).hwnd(); }

HWND Win32WindowSystem::controlOf(const ui::FormView& view, ui::ControlId control) {
    return dynamic_cast<const Win32View&>(view).controlWindow(control);
}

HWND Win32WindowSystem::controlOfWindow(HWND window, ui::ControlId control) {
    // Only for windows of kFormClass, as the cast trusts the slot's content; an empty slot gives
    // null.
    auto* view = reinterpret_cast<Win32View*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return view ? view->controlWindow(control) : nullptr;
}

int Win32WindowSystem::timerIntervalOf(const ui::FormView& view) {
    return dynamic_cast<const Win32View&>(view).timerInterval();
}

}  // namespace ringvaka::win32
