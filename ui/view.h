// What a form is to the window layer, and the window system that makes the
// forms' views. A view (ui/form_view.h) is built by a backend (Qt, Win32, the
// tests' recording windows) from the form's FormSpec; the form logic never
// sees a widget. Controls are named by their ControlId, made from the form's
// table.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "services/failure.h"
#include "services/services.h"
#include "ui/form_spec.h"
#include "ui/form_view.h"

namespace ringvaka::ui {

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
    // Runs step once, from the event loop, as soon as every window being
    // shown has been drawn for the first time, and once latest has passed
    // at the latest, whichever comes first. Asked before a window is shown,
    // it waits for the window's first drawing.
    virtual void afterFirstDrawing(std::chrono::milliseconds latest, std::function<void()> step) = 0;
};

}  // namespace ringvaka::ui
