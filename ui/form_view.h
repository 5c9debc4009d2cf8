// The window of one form, as the form logic drives it. Every decision that
// is the program's own is made here, once, for every backend: which control
// a call names and whether its kind offers the call, the browse lists'
// calls, where a window is placed, what a close request does, that the
// ownerless window's close ends the program, what a screen reader hears for
// a list, and that nothing a handler throws unwinds into a window system's
// event loop. A backend (Qt, Win32, the tests' recording windows) derives
// from FormView, builds its widgets from the form's table and supplies the
// protected hooks: set or read a text, show a picture, show the window, ...
// A hook is only ever called for a control of the form's own table whose
// kind offers the call.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "services/failure.h"
#include "services/services.h"
#include "ui/form_spec.h"
#include "ui/layout.h"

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

// The events a backend raises for a control.
enum class Event {
    Click,     // a button's press; a file list's selection
    DblClick,  // a file list's double click
    Change,    // a drive list's or a folder list's new path
};

// A failure raised by a platform call; see services/failure.h.
using ringvaka::Failure;

class Form;
class BrowseLists;
enum class BrowseList;

class FormView {
public:
    virtual ~FormView();
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    // Controls. A control of another form, and a call its kind does not
    // offer (a text for an image, a picture for a text box, a list call for
    // a button), are ProgrammingErrors.
    void setText(ControlId control, const std::string& text);
    std::string text(ControlId control) const;
    void setEnabled(ControlId control, bool enabled);
    bool isEnabled(ControlId control) const;
    void setVisible(ControlId control, bool visible);
    void setBold(ControlId control, bool bold);
    void setColour(ControlId control, Colour colour);
    void setLeft(ControlId control, int twips);
    // A picture the program does not have is a ProgrammingError too.
    void setPicture(ControlId control, Picture picture);
    void setFocus(ControlId control);

    // The browse dialog's lists. setListPath sets a folder list's or file
    // list's path, or a drive list's drive; it throws Failure when the list
    // cannot show the text, and then the list stays as it was. The change
    // events it raises reach the form's change() handler before it returns.
    void setListPath(ControlId control, const std::string& path);
    std::string listPath(ControlId control) const;
    void setPattern(ControlId control, const std::string& pattern);
    std::string pattern(ControlId control) const;
    std::string selectedFile(ControlId control) const;

    // The form's timer: 0 stops it; the first tick comes one period later.
    // A form without a timer has none to set.
    void setTimerInterval(int ms);

    // The window.
    void setWindowIcon(Picture picture);
    void show();         // modeless
    void showModal();    // returns once the window has closed
    void hide();
    void minimise();
    bool isVisible() const;
    void activate();     // bring to the front and take the focus
    // Unload: the window goes, a modal window's showModal returns, and when
    // the window has no owner (the main window) the program ends.
    void close();
    MessageAnswer messageBox(const std::string& text, MessageKind kind);

    // What the window system delivers. None of these unwinds: a handler's
    // failure ends the handler, and a programming error on the way is
    // reported.
    void controlEvent(ControlId control, Event event) noexcept;
    void timerTick() noexcept;
    // A close request (the close box, the system): the form may refuse it;
    // otherwise the window closes as by close().
    void closeRequest() noexcept;

    Form& form() const { return form_; }
    const FormSpec& spec() const { return spec_; }
    FormView* owner() const { return owner_; }

protected:
    FormView(Form& form, FormView* owner);

    // The row of a control of this form's table.
    const ControlSpec& row(ControlId control) const { return spec_.at(control); }
    // The browse lists of a form whose table has them, made by makeLists();
    // a backend calls prepareLists() before it builds the list widgets and
    // startLists() once every widget is there. What the user does in a list
    // goes to the model (chooseDrive, openFolder, selectFile).
    void prepareLists();
    void startLists();
    BrowseLists& lists() const;
    bool hasLists() const { return lists_ != nullptr; }

    // ---- The hooks a backend supplies.
    virtual void setControlText(ControlId control, const std::string& text) = 0;  // captions and text boxes
    virtual std::string controlText(ControlId control) const = 0;
    virtual void setControlEnabled(ControlId control, bool enabled) = 0;
    virtual bool controlEnabled(ControlId control) const = 0;
    virtual void setControlVisible(ControlId control, bool visible) = 0;
    virtual void setControlBold(ControlId control, bool bold) = 0;
    virtual void setControlColour(ControlId control, Colour colour) = 0;
    virtual void setControlLeft(ControlId control, int twips) = 0;
    virtual void setControlPicture(ControlId control, Picture picture, PictureSize size) = 0;  // images
    virtual void setControlFocus(ControlId control) = 0;
    // The name a screen reader says for the control.
    virtual void setControlName(ControlId control, const std::string& name) = 0;

    // The list model over the platform's file system, and the showing of a
    // list's items again after they changed.
    virtual std::unique_ptr<BrowseLists> makeLists() = 0;
    virtual void showListItems(ControlId list) = 0;
    // A list call, for a backend that records what the form asked of it.
    virtual void listCalled(std::string_view call, ControlId list, const std::string& argument) {
        (void)call, (void)list, (void)argument;
    }

    virtual void setTimer(int ms) = 0;  // 0 stops it

    virtual void setIcon(Picture picture) = 0;
    virtual void showWindow() = 0;
    virtual void runModal() = 0;  // shows the window and returns once it has closed
    virtual void hideWindow() = 0;
    virtual void minimiseWindow() = 0;
    virtual bool windowVisible() const = 0;
    virtual void activateWindow() = 0;
    virtual void closeWindow() = 0;  // hides it; a modal loop returns
    // The ownerless window has closed: the program's run ends.
    virtual void endRun() = 0;
    virtual MessageAnswer showMessage(std::string_view title, const std::string& text, MessageKind kind) = 0;

    // Placement, in the screen's pixels: the window's frame (its outer
    // rectangle), the work area of the screen it is on, and a move of the
    // frame's top-left corner.
    virtual Rect frame() const = 0;
    virtual Rect workArea() const = 0;
    virtual void moveFrame(int left, int top) = 0;

    // Where a frame of this size goes when the window is first shown; for a
    // window without an owner, on the work area given. A backend may make
    // its window there at once, so that the first showing moves nothing.
    Point firstPlace(int width, int height, const Rect& ownWorkArea) const;

private:
    void place();
    void listShown(BrowseList list);
    void nameLists();

    Form& form_;
    const FormSpec& spec_;
    FormView* owner_;
    std::unique_ptr<BrowseLists> lists_;
    bool placed_ = false;
};

}  // namespace ringvaka::ui
