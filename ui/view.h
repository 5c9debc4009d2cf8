// The small interface through which the form logic drives a real window. A
// backend (Qt, Win32) or a test fake implements it for one form, building the
// widgets from the form's FormSpec; the form logic never sees a widget.
// Controls are named by their ControlId, made from the form's table.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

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
    virtual void setText(ControlId control, const std::string& text) = 0;
    virtual std::string text(ControlId control) const = 0;
    virtual void setEnabled(ControlId control, bool enabled) = 0;
    virtual bool isEnabled(ControlId control) const = 0;
    virtual void setVisible(ControlId control, bool visible) = 0;
    virtual void setBold(ControlId control, bool bold) = 0;
    virtual void setColour(ControlId control, Colour colour) = 0;
    virtual void setLeft(ControlId control, int twips) = 0;
    virtual void setPicture(ControlId control, Picture picture) = 0;
    virtual void setFocus(ControlId control) = 0;

    // The browse dialog's lists. setListPath sets a folder list's or file
    // list's path, or a drive list's drive; it throws Failure when the list
    // cannot show the text, and then the list stays as it was. The change
    // events it raises reach the form's change() handler before it returns.
    virtual void setListPath(ControlId control, const std::string& path) = 0;
    virtual std::string listPath(ControlId control) const = 0;
    virtual void setPattern(ControlId control, const std::string& pattern) = 0;
    virtual std::string pattern(ControlId control) const = 0;
    virtual std::string selectedFile(ControlId control) const = 0;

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

// The events a backend raises for a control.
enum class Event {
    Click,     // a button's press; a file list's selection
    DblClick,  // a file list's double click
    Change,    // a drive list's or a folder list's new path
};

class Form;

// One row of a form's handler table: the member handler that an event of a
// control runs.
struct EventHandler {
    ControlId control;
    Event event;
    void (*run)(Form& form);
};

// What a form offers its backend: the handlers the backend's events call.
class Form {
public:
    virtual ~Form() = default;
    virtual const FormSpec& spec() const = 0;
    // Every control event the form handles; an event without a row here is
    // nothing to the form.
    virtual std::span<const EventHandler> handlers() const { return {}; }

    void click(ControlId control) { raise(control, Event::Click); }
    void dblClick(ControlId control) { raise(control, Event::DblClick); }
    void change(ControlId control) { raise(control, Event::Change); }
    // Runs the handler of the control's event, if the form has one; a
    // control of another form is a ProgrammingError.
    void raise(ControlId control, Event event) {
        spec().at(control);
        for (const EventHandler& h : handlers())
            if (h.control == control && h.event == event) return h.run(*this);
    }

    virtual void timer() {}                                            // Timer1
    // A close request (close box, system); cancel keeps the window loaded.
    virtual void unload(bool& cancel) { (void)cancel; }
};

template <class Owner>
Owner& owner_of(void (Owner::*)());

// The handler function of a member handler, for a handler table:
// handler<&frmmain::cmdaktivera_Click>.
template <auto Member>
void handler(Form& form) {
    using Owner = std::remove_reference_t<decltype(owner_of(Member))>;
    (static_cast<Owner&>(form).*Member)();
}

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
