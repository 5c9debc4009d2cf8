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

inline constexpr wchar_t kFormClass[] = L"RingvakaForm";

// One window of a form.
class Win32View : public ui::FormView {
public:
    Win32View(Win32WindowSystem& system, ui::Form& form, Win32View* owner);
    ~Win32View() override;

    void setText(std::string_view control, const std::string& text) override;
    std::string text(std::string_view control) const override;
    void setEnabled(std::string_view control, bool enabled) override;
    bool isEnabled(std::string_view control) const override;
    void setVisible(std::string_view control, bool visible) override;
    void setBold(std::string_view control, bool bold) override;
    void setColour(std::string_view control, ui::Colour colour) override;
    void setLeft(std::string_view control, int twips) override;
    void setPicture(std::string_view control, Picture picture) override;
    void setFocus(std::string_view control) override;

    void setListPath(std::string_view control, const std::string& path) override;
    std::string listPath(std::string_view control) const override;
    void setPattern(std::string_view control, const std::string& pattern) override;
    std::string pattern(std::string_view control) const override;
    std::string selectedFile(std::string_view control) const override;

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

    HWND hwnd() const { return hwnd_; }
    HWND controlWindow(std::string_view control) const { return at(control).hwnd; }
    int timerInterval() const { return timerInterval_; }

    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    struct Control {
        const ui::ControlSpec* spec = nullptr;
        HWND hwnd = nullptr;
        bool bold = false;
        ui::Colour colour;
        int left = 0;  // twips, relative to its frame
    };

    Control& at(std::string_view name);
    const Control& at(std::string_view name) const;
    Control* byWindow(HWND hwnd);
    int px(int twips) const { return MulDiv(twips, static_cast<int>(dpi_), 1440); }
    void createControls();
    void layout();
    void makeFonts();
    void applyFont(Control& c);
    void placeWindow();
    void focusFirst();
    ui::BrowseLists& lists() const;
    void showList(ui::BrowseList list);
    void command(int id, int code, HWND from);
    LRESULT message(UINT msg, WPARAM wp, LPARAM lp);
    // Runs a handler of the form; a failure never crosses the window procedure.
    template <class F>
    void raise(F&& handler) {
        try {
            handler();
        } catch (...) {
        }
    }

    Win32WindowSystem& system_;
    ui::Form& form_;
    const ui::FormSpec& spec_;
    Win32View* owner_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    DWORD style_ = 0, exStyle_ = 0;
    UINT dpi_ = 96;
    HFONT font_ = nullptr, boldFont_ = nullptr;
    std::vector<Control> controls_;
    std::map<std::string, size_t, std::less<>> index_;
    HWND savedFocus_ = nullptr;
    std::unique_ptr<Win32BrowseLists> lists_;  // the browse dialog's lists, for a window that has them
    int timerInterval_ = 0;
    bool modal_ = false;
    bool iconSet_ = false;  // the window shows the application icon
    bool closed_ = false;
    bool shownOnce_ = false;
};

}  // namespace ringvaka::win32
