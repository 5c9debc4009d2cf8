// The small interface through which the form logic drives a real window. A
// backend (Qt, Win32) or a test fake implements it for one form, building the
// widgets from the form's FormSpec; the form logic never sees a widget.
// Controls are named as in the form's table.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/failure.h"
#include "services/services.h"
#include "ui/form_spec.h"

namespace ringvaka::ui {

// A text colour: a fixed RGB value or the system's button-text colour.
struct Colour {
    enum Kind { Rgb, ButtonText };
    Kind kind = ButtonText;
    int r = 0, g = 0, b = 0;
    static Colour rgb(int r, int g, int b) { return {Rgb, r, g, b}; }
    static Colour buttonText() { return {}; }
    friend bool operator==(const Colour&, const Colour&) = default;
};

enum class MessageKind {
    Warning,   // warning icon, OK
    Question,  // question icon, Yes and No
};
enum class MessageAnswer { Ok, Yes, No };

// A failure raised by a platform call; see services/failure.h.
using ringvaka::Failure;

class FormView {
public:
    virtual ~FormView() = default;

    // Controls.
    virtual void setText(std::string_view control, const std::string& text) = 0;
    virtual std::string text(std::string_view control) const = 0;
    virtual void setEnabled(std::string_view control, bool enabled) = 0;
    virtual bool isEnabled(std::string_view control) const = 0;
    virtual void setVisible(std::string_view control, bool visible) = 0;
    virtual void setBold(std::string_view control, bool bold) = 0;
    virtual void setColour(std::string_view control, Colour colour) = 0;
    virtual void setLeft(std::string_view control, int twips) = 0;
    virtual void setPicture(std::string_view control, Picture picture) = 0;
    virtual void setFocus(std::string_view control) = 0;

    // The browse dialog's lists. setListPath sets a folder list's or file
    // list's path, or a drive list's drive; it throws Failure when the list
    // cannot show the text, and then the list stays as it was. The change
    // events it raises reach the form's change() handler before it returns.
    virtual void setListPath(std::string_view control, const std::string& path) = 0;
    virtual std::string listPath(std::string_view control) const = 0;
    virtual void setPattern(std::string_view control, const std::string& pattern) = 0;
    virtual std::string pattern(std::string_view control) const = 0;
    virtual std::string selectedFile(std::string_view control) const = 0;

    // The form's timer: 0 stops it; the first tick comes one period later.
    virtual void setTimerInterval(int ms) = 0;

    // The window.
    virtual void setWindowIcon(Picture picture) = 0;
    virtual void show() = 0;         // modeless
    virtual void showModal() = 0;    // returns once the window has closed
    virtual void hide() = 0;
    virtual void minimise() = 0;
    virtual bool isVisible() const = 0;
    virtual void activate() = 0;     // bring to the front and take the focus
    virtual void close() = 0;        // unload: a modal window's showModal returns
    virtual MessageAnswer messageBox(const std::string& text, MessageKind kind) = 0;
};

// What a form offers its backend: the handlers the backend's events call.
class Form {
public:
    virtual ~Form() = default;
    virtual const FormSpec& spec() const = 0;
    virtual void click(std::string_view control) { (void)control; }    // buttons; a file list's selection
    virtual void dblClick(std::string_view control) { (void)control; }
    virtual void change(std::string_view control) { (void)control; }   // drive list, folder list
    virtual void timer() {}                                            // Timer1
    // A close request (close box, system); cancel keeps the window loaded.
    virtual void unload(bool& cancel) { (void)cancel; }
};

// The window system: makes views for forms and ends the program.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual void initCommonControls() = 0;
    // Builds the window of a form from its spec, hidden, wired to its handlers.
    // owner is the window it is centred on and modal over (nullptr: none).
    virtual std::unique_ptr<FormView> createView(Form& form, FormView* owner) = 0;
    // Ends the program at once: no close request, no unload handling.
    virtual void endProgram() = 0;
};

}  // namespace ringvaka::ui
