// One window of a form on Windows: a top-level window of the class
// kFormClass and a child window per row of the form's table, each event
// handed to the form's handlers.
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

// The Win32WindowSystem constructor registers this name and window creation looks the class up by
// it, so that object has to exist before the first view.
inline constexpr wchar_t kFormClass[] = L"RingvakaForm";

// One window of a form.
class Win32View : public ui::FormView {
public:
    Win32View(Win32WindowSystem& system, ui::Form& form, Win32View* owner);
    ~Win32View() override;

    void setText(ui::ControlId control, const std::string& text) override;
    std::string text(ui::ControlId control) const override;
    void setEnabled(ui::ControlId control, bool enabled) override;
    bool isEnabled(ui::ControlId control) const override;
    void setVisible(ui::ControlId control, bool visible) override;
    void setBold(ui::ControlId control, bool bold) override;
    void setColour(ui::ControlId control, ui::Colour colour) override;
    void setLeft(ui::ControlId control, int twips) override;
    void setPicture(ui::ControlId control, Picture picture) override;
    void setFocus(ui::ControlId control) override;

    void setListPath(ui::ControlId control, const std::string& path) override;
    std::string listPath(ui::ControlId control) const override;
    void setPattern(ui::ControlId control, const std::string& pattern) override;
    std::string pattern(ui::ControlId control) const override;
    std::string selectedFile(ui::ControlId control) const override;

    void setTimerInterval(int ms) override;

    void setWindowIcon(Picture picture) override;
    void show() override;
    void showModal() override;
    void hide() override;
    void minimise() override;
    bool isVisible() const override;
    void activate() override;
    void close() override;
    ui::MessageAnswer messageBox(const std::string& text, ui::MessageKind kind) override;

    // createView reads this as soon as the constructor returns, to record the main window, so the
    // handle has to exist by then.
    HWND hwnd() const { return hwnd_; }
    HWND controlWindow(ui::ControlId control) const { return at(control).hwnd; }
    int timerInterval() const { return timerInterval_; }

    // Static, because Windows calls a plain function pointer without an object. The way from a
    // window back to its view is GWLP_USERDATA, which controlOfWindow reads as a Win32View*, so
    // nothing else may be stored there.
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    // id() dereferences spec, so the null it starts with has to be replaced before that call.
    struct Control {
        const ui::ControlSpec* spec = nullptr;
        HWND hwnd = nullptr;
        bool bold = false;
        ui::Colour colour;
        int left = 0;  // twips, relative to its frame
    };

    Control& at(ui::ControlId control);
    const Control& at(ui::ControlId control) const;
    ui::ControlId id(const Control& c) const { return spec_.idOf(*c.spec); }
    Control* byWindow(HWND hwnd);
    // An inch is 1440 twips and dpi_ pixels, so at 96 dpi 15 twips make one pixel. MulDiv rounds
    // to the nearest: 100 twips are 6.67 pixels there and become 7, where integer division would
    // give 6.
    int px(int twips) const { return MulDiv(twips, static_cast<int>(dpi_), 1440); }
    void createControls();
    void layout();
    void makeFonts();
    void applyFont(Control& c);
    void placeWindow();
    void focusFirst();
    ui::BrowseLists& lists() const;
    void showList(ui::BrowseList list);
    void command(int command, int code, HWND from);
    LRESULT message(UINT msg, WPARAM wp, LPARAM lp);

    // Borrowed, like form_ and spec_: all three objects have to outlive the view.
    Win32WindowSystem& system_;
    ui::Form& form_;
    const ui::FormSpec& spec_;
    // Not owned; null for a window made without an owner.
    Win32View* owner_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    DWORD style_ = 0, exStyle_ = 0;
    UINT dpi_ = 96;
    HFONT font_ = nullptr, boldFont_ = nullptr;
    // Held by value, so growth that reallocates invalidates every Control reference and pointer
    // into it.
    std::vector<Control> controls_;
    HWND savedFocus_ = nullptr;
    std::unique_ptr<Win32BrowseLists> lists_;  // the browse dialog's lists, for a window that has them
    int timerInterval_ = 0;
    bool modal_ = false;
    bool iconSet_ = false;  // the window shows the application icon
    bool closed_ = false;
    bool shownOnce_ = false;
};

}  // namespace ringvaka::win32
