// One window of a form on Windows: a top-level window of the class
// kFormClass and a child window per row of the form's table, each event
// handed to the form's handlers. The view's hooks, its window procedure and
// the window's own calls are in form_view.cpp; the controls' hooks in
// controls.cpp, the fonts in typeface.cpp, the screen-reader names in
// accessibility.cpp.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/lists.h"
#include "platform/win32/window_system.h"
#include "ui/view.h"

namespace ringvaka::win32 {

inline constexpr wchar_t kFormClass[] = L"RingvakaForm";

// One window of a form.
class Win32View : public ui::FormView {
public:
    Win32View(Win32WindowSystem& system, ui::Form& form, Win32View* owner);
    ~Win32View() override;

    HWND hwnd() const { return hwnd_; }
    HWND controlWindow(ui::ControlId control) const { return at(control).hwnd; }
    int timerInterval() const { return timerInterval_; }
    // The name the window gave a control for a screen reader ("" when none).
    const std::string& spokenName(ui::ControlId control) const { return at(control).spoken; }

    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // The window procedure each control is given: a screen reader's first
    // request and the pointer's first arrival, then the control's own.
    static LRESULT CALLBACK controlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

protected:
    void setControlText(ui::ControlId control, const std::string& text) override;
    std::string controlText(ui::ControlId control) const override;
    void setControlEnabled(ui::ControlId control, bool enabled) override;
    bool controlEnabled(ui::ControlId control) const override;
    void setControlVisible(ui::ControlId control, bool visible) override;
    void setControlBold(ui::ControlId control, bool bold) override;
    void setControlColour(ui::ControlId control, ui::Colour colour) override;
    void setControlLeft(ui::ControlId control, int twips) override;
    void setControlPicture(ui::ControlId control, Picture picture, ui::PictureSize size) override;
    void setControlFocus(ui::ControlId control) override;
    void setControlName(ui::ControlId control, const std::string& name) override;

    std::unique_ptr<ui::BrowseLists> makeLists() override;
    void showListItems(ui::ControlId list) override;

    void setTimer(int ms) override;

    void setIcon(Picture picture) override;
    void showWindow() override;
    void runModal() override;
    void hideWindow() override;
    void minimiseWindow() override;
    bool windowVisible() const override;
    void activateWindow() override;
    void closeWindow() override;
    void endRun() override;
    ui::MessageAnswer showMessage(std::string_view title, const std::string& text, ui::MessageKind kind) override;
    ui::Rect frame() const override;
    ui::Rect workArea() const override;
    void moveFrame(int left, int top) override;

private:
    struct Control {
        const ui::ControlSpec* spec = nullptr;
        HWND hwnd = nullptr;
        bool bold = false;
        ui::Colour colour;
        int left = 0;  // twips, relative to its frame
        std::string spoken;  // its screen-reader name, when the window gave one
        std::wstring accepted;  // a text box's text as last set or typed within its limit
        bool settingText = false;
    };

    Control& at(ui::ControlId control);
    const Control& at(ui::ControlId control) const;
    ui::ControlId id(const Control& c) const { return spec_.idOf(*c.spec); }
    Control* byWindow(HWND hwnd);
    int px(int twips) const { return MulDiv(twips, static_cast<int>(dpi_), 1440); }
    void createControls();
    // Where a control stands and its size, in the window's pixels; an image
    // takes the size of its picture, so its size here is none.
    struct Place {
        int x, y, width, height;
    };
    Place placeOf(const Control& c) const;
    void moveToPlace(const Control& c);
    void layout();
    void makeFonts();
    void applyFont(Control& c, bool redraw = true);
    void sizeWindow();
    void typed(Control& c);
    void focusFirst();
    void command(int command, int code, HWND from);
    // The colours of a control's text and background (WM_CTLCOLOR...): the
    // brush to paint with, or none for the system's own.
    HBRUSH controlColours(HWND control, HDC dc);
    // A screen reader has asked for an accessible object: every control of
    // every window of the program gets its name now, and each new one as it
    // is made.
    void readerArrives();
    // The pointer has come over the window or a control: the tooltips are
    // made now.
    void pointerArrives();
    LRESULT message(UINT msg, WPARAM wp, LPARAM lp);

    Win32WindowSystem& system_;
    const ui::FormSpec& spec_;
    Win32View* owner_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    bool tooltipsMade_ = false;
    DWORD style_ = 0, exStyle_ = 0;
    UINT dpi_ = 96;
    HFONT font_ = nullptr, boldFont_ = nullptr;
    std::vector<Control> controls_;
    HWND savedFocus_ = nullptr;
    int timerInterval_ = 0;
    bool modal_ = false;
    bool iconSet_ = false;  // the window shows the application icon
    bool iconsGiven_ = false;  // ... through icons of its own, not its class's
    bool closed_ = false;
    bool shownOnce_ = false;
};

}  // namespace ringvaka::win32
