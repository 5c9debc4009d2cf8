// What the window-level scenarios ask of a backend: the real program put
// together in the test process (real windows, recording sound and launcher,
// a clock the test sets, a temporary program folder) and a driver that acts
// on its windows as a user does and reads what they show. Each backend's
// test program gives one driver; the scenarios are written once against it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_folder.h"
#include "support/recorders.h"
#include "ui/forms.h"
#include "ui/frmmain.h"
#include "ui/view.h"

namespace ringvaka::conformance {

// The program's three windows.
enum class Window { Main, Browse, About };

inline const ui::FormSpec& spec_of(Window w) {
    switch (w) {
        case Window::Main: return ui::frmmain_spec();
        case Window::Browse: return ui::frmbläddra_spec();
        case Window::About: return ui::frmom_spec();
    }
    return ui::frmmain_spec();
}

enum class Key { Tab, Space, Enter, KeypadEnter, Escape, Backspace };

// Pixels in the window's client area.
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// What a message box showed.
struct SeenMessage {
    bool shown = false;
    std::string title;
    std::vector<std::string> lines;  // the text, line by line
    ui::MessageKind kind = ui::MessageKind::Warning;
    std::vector<ui::MessageAnswer> buttons;  // in no particular order
    bool ownedByMain = false;
};

class Driver {
public:
    virtual ~Driver() = default;

    // The program. Files for the program folder are placed before start().
    virtual test::ProgramFolder& folder() = 0;
    virtual test::RecordingSound& sound() = 0;
    virtual test::RecordingLauncher& launcher() = 0;
    virtual test::SetClock& clock() = 0;
    // The start procedure: the main window loaded and shown.
    virtual void start() = 0;
    virtual ui::frmmain& main() = 0;
    // Times the program was ended, at once or by a close request while hidden.
    virtual int ended() = 0;
    virtual std::string trayTooltip() = 0;
    // When the tray icon was put into the notification area, waited for up
    // to two seconds after start: whether it came, and whether the main
    // window was shown and had been drawn by then.
    struct TrayArrival {
        bool came = false;
        bool mainWindowDrawn = false;
    };
    virtual TrayArrival trayArrival() = 0;
    // The screen's dots per inch; the layout is checked at 96.
    virtual int dpi() = 0;

    // The program's window system, for a window of a form of a test's own.
    virtual ui::WindowSystem& windows() = 0;

    // What the user does. A control is one of the window's table.
    virtual void click(Window w, ui::ControlId control) = 0;        // a mouse press on a button
    virtual void focus(Window w, ui::ControlId control) = 0;        // as by a click into it
    virtual void key(Window w, Key k) = 0;                              // to the control with the focus
    virtual void type(Window w, ui::ControlId control, const std::string& text) = 0;  // at the end
    virtual void closeBox(Window w) = 0;
    virtual void press(ui::FormView& view, ui::ControlId button) = 0;   // a button of a test's own window
    virtual void typeAhead(Window w, ui::ControlId list, char key) = 0;  // a key typed into a list, a new search
    virtual void pressTray(int button) = 0;                             // 1 left, 2 right
    virtual void chooseFile(const std::string& name) = 0;               // in the browse dialog's file list
    virtual void openFolder(const std::string& name) = 0;               // in its folder list
    // The main window's timer delivers a tick now / from now on soon and often.
    virtual void tick() = 0;
    virtual void hurryTimer() = 0;
    virtual void restoreTimer() = 0;

    // What the windows show.
    virtual bool visible(Window w) = 0;
    virtual std::string caption(Window w) = 0;
    virtual Rect clientArea(Window w) = 0;
    virtual Rect geometry(Window w, ui::ControlId control) = 0;
    virtual std::string text(Window w, ui::ControlId control) = 0;
    virtual bool enabled(Window w, ui::ControlId control) = 0;
    virtual bool shown(Window w, ui::ControlId control) = 0;         // its own visible flag
    virtual std::string focused(Window w) = 0;                          // a control name, or ""
    virtual std::vector<std::string> files() = 0;                       // the file list's items
    virtual std::vector<std::string> folders() = 0;                     // the folder list's items
    virtual std::string chosenItem(Window w, ui::ControlId list) = 0;   // the item chosen now, or ""
    // The size, in pixels, at which an image shows the application icon; 0
    // when it shows no picture, -1 when it shows another.
    virtual int appIconSize(Window w, ui::ControlId image) = 0;
    // Where a row of a list is first drawn: the pixel column, from the list's
    // left edge, at which the row first differs from its own background.
    virtual int firstInk(Window w, ui::ControlId list, int row) = 0;
    // What a screen reader hears for a control, as the window gave it.
    virtual std::string spokenName(Window w, ui::ControlId control) = 0;
    // The window's frame and the screen's work area, in the screen's pixels,
    // and a move of the frame's top-left corner as by the user.
    virtual Rect frame(Window w) = 0;
    virtual Rect workArea() = 0;
    virtual void moveWindow(Window w, int left, int top) = 0;
    virtual int timerInterval() = 0;                                    // the main window's; 0 stopped

    // Modal loops. act runs inside the loop of the window once it is shown
    // and has the focus, and again every few milliseconds until it returns
    // true; then the window should be closed by what act did.
    virtual void whenModal(Window w, std::function<bool()> act) = 0;
    // The next message box is answered with the button, noting what it
    // showed. A box that never comes is waited for until the driver goes.
    virtual void answerMessage(ui::MessageAnswer answer, SeenMessage& seen) = 0;
};

// The backend's driver, given by its test program.
std::unique_ptr<Driver> make_driver();

}  // namespace ringvaka::conformance
