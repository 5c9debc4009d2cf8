// What every window of the program does with its view: it is loaded when it
// is first touched (the window made, hidden, by the window system, then its
// Form_Load run), and a dialog is shown modally over its owner.
#pragma once

#include <memory>

#include "ui/environment.h"
#include "ui/view.h"

namespace ringvaka::ui {

class LoadedForm : public Form {
public:
    LoadedForm(const LoadedForm&) = delete;
    LoadedForm& operator=(const LoadedForm&) = delete;

    // Creates the window (hidden) and runs Form_Load, unless already loaded.
    void Load() {
        if (view_) return;
        view_ = env_.windows.createView(*this, owner_);
        Form_Load();
    }
    // The window, loaded first if it is not.
    FormView& view() {
        Load();
        return *view_;
    }
    // Loads the window if needed and shows it modally; returns once it closed.
    void Show() { view().showModal(); }

    virtual void Form_Load() = 0;

protected:
    // owner: the window this one is centred on and modal over; nullptr for
    // the main window.
    LoadedForm(Environment& env, FormView* owner) : env_(env), owner_(owner) {}

    Environment& env_;
    std::unique_ptr<FormView> view_;

private:
    FormView* owner_;
};

}  // namespace ringvaka::ui
