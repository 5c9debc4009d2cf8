// The Win32 backend's driver for the window-level scenarios: the program's
// real windows in the test process, pressed with BM_CLICK, keys through the
// program's own dispatch (IsDialogMessage), characters as WM_CHAR, and modal
// loops entered from a thread timer.
#include <algorithm>
#include <list>

#include "conformance/driver.h"
#include "platform/win32/form_view.h"
#include "support.h"

namespace ringvaka::conformance {
namespace {

using test::narrow;
using test::widen;
using win32::Win32WindowSystem;

// Carries out the scenarios' steps on real windows owned by a test::App, and reads results back
// from the controls with Win32 calls. Actions send messages to a control found by window() and
// handle(), then pump what was posted as a consequence. A press that opens a modal window does not
// return until that window closes, so whenModal() or answerMessage() has to be called before it.
// Keys go to whatever has the focus, so focus() comes before key().
class Win32Driver : public Driver {
public:
    // Waiting steps hold pointers to this driver and to its boxes_, so they are dropped before the
    // members go.
    ~Win32Driver() override { test::pending_steps().clear(); }

    test::ProgramFolder& folder() override { return app_.folder; }
    test::RecordingSound& sound() override { return app_.sound; }
    test::RecordingLauncher& launcher() override { return app_.launcher; }
    test::SetClock& clock() override { return app_.clock; }
    void start() override { app_.start(); }
    ui::frmmain& main() override { return *app_.main; }
    // A posted quit is added to quits_ when it is seen, so that it still counts in later calls,
    // together with the ends that the App has recorded.
    int ended() override {
        if (test::quit_posted()) ++quits_;
        return app_.ended + quits_;
    }
    std::string trayTooltip() override {
        const auto& calls = test::shell_calls();
        return calls.empty() ? std::string() : narrow(calls.back().tip);
    }
    // The second value tells whether the main window was among those recorded as drawn when the
    // icon was first added; without an add both are false.
    TrayArrival trayArrival() override {
        const test::ShellCall* add = test::first_add();
        if (!add) return {};
        return {true, std::find(add->drawn.begin(), add->drawn.end(), app_.window()) != add->drawn.end()};
    }
    int dpi() override {
        HDC dc = GetDC(app_.window());
        const int d = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(app_.window(), dc);
        return d;
    }

    void click(Window w, ui::ControlId control) override {
        SendMessageW(handle(w, control), BM_CLICK, 0, 0);
        pump();
    }
    void focus(Window w, ui::ControlId control) override { SetFocus(handle(w, control)); }
    // The window argument is not used: the key goes to the control that has the focus.
    void key(Window, Key k) override {
        HWND target = GetFocus();
        if (k == Key::Backspace) {
            // Sent straight to the control as a character, since an edit field deletes on WM_CHAR
            // and the dialog keys have no part in it.
            SendMessageW(target, WM_CHAR, VK_BACK, 1);
            return;
        }
        if (k == Key::Space) {
            // A button is pressed when the key comes up, as for a real press.
            MSG down{target, WM_KEYDOWN, VK_SPACE, 1, 0, {}};
            app_.windows.dispatch(down);
            // The flags of a real release: repeat count 1, bit 30 for a key that was down before,
            // bit 31 for going up.
            MSG up{target, WM_KEYUP, VK_SPACE, 1 | (1L << 30) | (1L << 31), 0, {}};
            app_.windows.dispatch(up);
            pump();
            return;
        }
        const WPARAM vk = k == Key::Tab ? VK_TAB : k == Key::Escape ? VK_ESCAPE : VK_RETURN;
        // The keypad's Enter is the extended Enter key.
        const LPARAM flags = k == Key::KeypadEnter ? (1 | (1L << 24)) : 1;
        MSG down{target, WM_KEYDOWN, vk, flags, 0, {}};
        app_.windows.dispatch(down);
        pump();
    }
    void type(Window w, ui::ControlId control, const std::string& text) override {
        HWND box = handle(w, control);
        SetFocus(box);
        const auto end = static_cast<WPARAM>(GetWindowTextLengthW(box));
        // An empty selection at the end puts the caret there, so the text is added to what the
        // field holds: with "10:00" in it, typing starts at position 5.
        SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
        // Characters pass through the field's own input handling, so its length limit applies,
        // which it would not for a text set by the program.
        for (wchar_t ch : widen(text)) SendMessageW(box, WM_CHAR, ch, 1);
    }
    void closeBox(Window w) override {
        SendMessageW(window(w), WM_CLOSE, 0, 0);
        pump();
    }
    ui::WindowSystem& windows() override { return app_.windows; }
    void press(ui::FormView& view, ui::ControlId button) override {
        SendMessageW(Win32WindowSystem::controlOf(view, button), BM_CLICK, 0, 0);
        pump();
    }
    void typeAhead(Window w, ui::ControlId list, char key) override {
        HWND l = handle(w, list);
        SetFocus(l);
        SendMessageW(l, WM_CHAR, static_cast<WPARAM>(key), 1);
    }
    // The tray's callback message is sent to its window directly, without the shell. Button 2
    // becomes a right press, other values a left one.
    void pressTray(int button) override {
        SendMessageW(app_.tray.window(), win32::NotifyIcon::kCallbackMessage, 1,
                     button == 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN);
        pump();
    }
    void chooseFile(const std::string& name) override {
        test::choose(window(Window::Browse), handle(Window::Browse, ui::frmbläddra::File1), name, LBN_SELCHANGE);
    }
    void openFolder(const std::string& name) override {
        // Folder items are indented by their depth.
        for (const std::string& item : test::items(handle(Window::Browse, ui::frmbläddra::Dir1))) {
            // "  Musik" is compared as "Musik", but the choice below needs the item as it stands
            // in the list, indentation included. The first match from the top is taken.
            if (item.substr(item.find_first_not_of(' ')) != name) continue;
            test::choose(window(Window::Browse), handle(Window::Browse, ui::frmbläddra::Dir1), item, LBN_DBLCLK);
            return;
        }
        ADD_FAILURE() << "no folder " << name;
    }
    void tick() override {
        if (timerInterval() == 0) return;  // a stopped timer delivers nothing
        app_.tick();
    }
    // Setting a timer with the same window and number replaces the running one, so real ticks come
    // after 30 ms instead of 35535.
    void hurryTimer() override { SetTimer(app_.window(), 1, 30, nullptr); }
    void restoreTimer() override {
        // If the program has stopped its timer in the meantime, setting it here would start it
        // again for an idle alarm.
        if (timerInterval() != 0) SetTimer(app_.window(), 1, 35535, nullptr);
    }

    bool visible(Window w) override {
        HWND h = window(w, false);
        return h && IsWindowVisible(h);
    }
    std::string caption(Window w) override { return narrow(test::window_text(window(w))); }
    Rect clientArea(Window w) override {
        RECT r;
        GetClientRect(window(w), &r);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    Rect geometry(Window w, ui::ControlId control) override {
        RECT r;
        GetWindowRect(handle(w, control), &r);
        // Both corners of the rectangle are converted from screen to client coordinates. A control
        // at 110,120 in a window whose client area starts at 100,100 ends up at 10,20.
        MapWindowPoints(nullptr, window(w), reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    std::string text(Window w, ui::ControlId control) override {
        return narrow(test::window_text(handle(w, control)));
    }
    bool enabled(Window w, ui::ControlId control) override { return IsWindowEnabled(handle(w, control)) != FALSE; }
    bool shown(Window w, ui::ControlId control) override {
        // Reads the control's own style bit. IsWindowVisible would also need the parent to be
        // visible and so answer false for a shown control in a hidden window.
        return (GetWindowLongW(handle(w, control), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    std::string focused(Window w) override {
        HWND win = window(w, false);
        HWND f = GetFocus();
        if (!win || !f) return {};
        for (const auto& c : spec_of(w).controls)
            if (Win32WindowSystem::controlOfWindow(win, spec_of(w).idOf(c)) == f) return std::string(c.name);
        return {};
    }
    std::vector<std::string> files() override { return test::items(handle(Window::Browse, ui::frmbläddra::File1)); }
    std::vector<std::string> folders() override { return test::items(handle(Window::Browse, ui::frmbläddra::Dir1)); }
    std::string chosenItem(Window w, ui::ControlId list) override {
        HWND l = handle(w, list);
        const auto sel = SendMessageW(l, LB_GETCURSEL, 0, 0);
        // Without a selection the result is negative and must not reach the index below.
        if (sel == LB_ERR) return {};
        return test::items(l)[static_cast<std::size_t>(sel)];
    }
    // Gives 0 for no icon, -1 for an icon that cannot be read or is not the program's, otherwise
    // its width in pixels.
    int appIconSize(Window w, ui::ControlId image) override {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(handle(w, image), STM_GETICON, 0, 0));
        if (!icon) return 0;
        ICONINFO info{};
        if (!GetIconInfo(icon, &info)) return -1;
        BITMAP bm{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        // GetIconInfo makes copies of the bitmaps, which the caller has to delete; the icon itself
        // still belongs to the control and is left alone.
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        return icon == win32::picture_icon(Picture::AppIcon, bm.bmWidth) ? bm.bmWidth : -1;
    }
    int firstInk(Window w, ui::ControlId list, int row) override {
        HWND l = handle(w, list);
        RECT item;
        if (!l || SendMessageW(l, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) == LB_ERR) {
            ADD_FAILURE() << "no row " << row << " in " << list.name();
            return -1;
        }
        RedrawWindow(l, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        HDC dc = GetDC(l);
        // The background is sampled at the right edge, half way down the row, so the row's text
        // must not reach that far. Taking it from the row itself also suits a highlighted one.
        const COLORREF background = GetPixel(dc, item.right - 1, (item.top + item.bottom) / 2);
        int ink = -1;
        // Goes column by column from the left, so the first differing pixel is the leftmost. The
        // break leaves just the inner loop; the test of ink ends the outer one.
        for (int x = item.left; x < item.right && ink < 0; ++x)
            for (int y = item.top; y < item.bottom; ++y)
                if (GetPixel(dc, x, y) != background) {
                    ink = x;
                    break;
                }
        ReleaseDC(l, dc);
        // From the list's left edge: its client area lies inside its border.
        POINT origin{0, 0};
        MapWindowPoints(l, nullptr, &origin, 1);
        RECT outer;
        GetWindowRect(l, &outer);
        // With ink at 4 and a client area starting 2 pixels inside the outer edge, the result is
        // 6.
        return ink < 0 ? -1 : ink + (origin.x - outer.left);
    }
    std::string spokenName(Window w, ui::ControlId control) override {
        HWND win = window(w);
        auto* view = win ? reinterpret_cast<win32::Win32View*>(GetWindowLongPtrW(win, GWLP_USERDATA)) : nullptr;
        if (!view) return {};
        return view->spokenName(control);
    }
    Rect frame(Window w) override {
        RECT r;
        GetWindowRect(window(w), &r);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    Rect workArea() override {
        MONITORINFO mi{};
        // GetMonitorInfoW fails unless the size is filled in first.
        mi.cbSize = sizeof mi;
        GetMonitorInfoW(MonitorFromWindow(app_.window(), MONITOR_DEFAULTTONEAREST), &mi);
        return {mi.rcWork.left, mi.rcWork.top, mi.rcWork.right - mi.rcWork.left, mi.rcWork.bottom - mi.rcWork.top};
    }
    void moveWindow(Window w, int left, int top) override {
        SetWindowPos(window(w), nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
        pump();
    }
    int timerInterval() override { return Win32WindowSystem::timerIntervalOf(app_.main->view()); }

    void whenModal(Window w, std::function<bool()> act) override {
        // Returning false means not yet: the window is missing or hidden, or act has more to do.
        // While act runs, inModal_ keeps pump() from taking messages away from the modal loop.
        test::when([this, w, act] {
            HWND h = window(w, false);
            if (!h || !IsWindowVisible(h)) return false;
            inModal_ = true;
            const bool done = act();
            inModal_ = false;
            // A window still open after the last step would keep its modal loop, and the call that
            // opened it, from returning.
            if (done && IsWindow(h) && IsWindowVisible(h)) SendMessageW(h, WM_CLOSE, 0, 0);  // left open
            return done;
        });
    }
    void answerMessage(ui::MessageAnswer answer, SeenMessage& seen) override {
        const int press = answer == ui::MessageAnswer::Yes ? IDYES : answer == ui::MessageAnswer::No ? IDNO : IDOK;
        // A list keeps its elements in place as it grows, so the references held by earlier steps
        // stay valid. The caller's seen must live until the box has been shown.
        test::SeenBox& box = boxes_.emplace_back();
        test::answer_box(press, box, [this, &box, &seen] {
            seen.shown = true;
            seen.title = narrow(box.title);
            seen.lines.clear();
            const std::string text = narrow(box.text);
            // Splits at CRLF: "a\r\nb" gives "a", goes on at position 3 and gives "b". An empty
            // text gives one empty line.
            for (std::size_t at = 0;;) {
                const std::size_t end = text.find("\r\n", at);
                seen.lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
                if (end == std::string::npos) break;
                at = end + 2;
            }
            // The system's icons are shared, so loading one again gives the same handle and
            // comparing handles is enough. Other icons come out as Warning here, which is why the
            // next check names both.
            seen.kind = box.icon == LoadIconW(nullptr, IDI_QUESTION) ? ui::MessageKind::Question
                                                                     : ui::MessageKind::Warning;
            EXPECT_TRUE(box.icon == LoadIconW(nullptr, IDI_QUESTION) || box.icon == LoadIconW(nullptr, IDI_WARNING));
            EXPECT_FALSE(box.cancel) << "a Cancel button";
            seen.buttons.clear();
            if (box.ok) seen.buttons.push_back(ui::MessageAnswer::Ok);
            if (box.yes) seen.buttons.push_back(ui::MessageAnswer::Yes);
            if (box.no) seen.buttons.push_back(ui::MessageAnswer::No);
            seen.ownedByMain = box.owner == app_.window();
        });
    }

private:
    // Inside a modal loop the loop itself handles the messages.
    void pump() {
        if (!inModal_) app_.pump();
    }
    HWND window(Window w, bool required = true) {
        // The main window comes from the App and is null before the start. The others are looked
        // up on this thread by class and caption, so a caption that differs from the specification
        // makes them unfindable.
        HWND h = w == Window::Main ? (app_.main ? app_.window() : nullptr)
                                   : test::thread_window(L"RingvakaForm", widen(std::string(spec_of(w).caption)).c_str());
        if (required && !h) ADD_FAILURE() << "no window " << spec_of(w).name;
        return h;
    }
    HWND handle(Window w, ui::ControlId control) {
        HWND win = window(w);
        // Control ids belong to a window: one from another window is refused here instead of being
        // looked up in the wrong place.
        HWND h = win && control.form() == spec_of(w).name ? Win32WindowSystem::controlOfWindow(win, control) : nullptr;
        if (!h) ADD_FAILURE() << "no control " << control.name() << " in " << spec_of(w).name;
        return h;
    }

    test::App app_;
    std::list<test::SeenBox> boxes_;  // what the boxes showed, until the driver goes
    int quits_ = 0;
    bool inModal_ = false;
};

}  // namespace

std::unique_ptr<Driver> make_driver() { return std::make_unique<Win32Driver>(); }

}  // namespace ringvaka::conformance
