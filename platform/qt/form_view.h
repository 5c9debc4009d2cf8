// One window of a form on Linux: a top-level Qt widget and a widget per row
// of the form's table, every event handed to the form's handlers. No alarm
// or form decision lives here. The view's hooks and the window's own calls
// are in form_view.cpp; what each control kind is made as, its text and its
// events in controls.cpp.
#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/browse_lists.h"
#include "ui/view.h"

class QEventLoop;
class QTimer;

namespace ringvaka::qt {

// Twips to pixels at 96 dpi (Qt scales pixels with the screen).
int pixels(int twips);

class QtFormView;

// The window of one form: a top-level widget that turns a close request into
// the form's unload question.
class FormWindow : public QWidget {
public:
    FormWindow(QtFormView& view, QWidget* owner, Qt::WindowFlags flags);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QtFormView& view_;
};

class QtFormView : public ui::FormView {
public:
    // ended runs when the window unloads without an owner (the main window):
    // the program ends.
    QtFormView(ui::Form& form, QtFormView* owner, std::function<void()> ended);
    ~QtFormView() override;

    // For the window and for tests.
    QWidget* window() const { return window_; }
    QWidget* widget(ui::ControlId control) const;
    QTimer* timer() const { return timer_; }
    // The window is on a screen of another density now: its face is chosen
    // again for it, for the whole window at once.
    void densityChanged();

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
        const ui::ControlSpec* spec;
        QWidget* widget;
        std::optional<Picture> picture{};  // an image's picture, drawn again at another density
    };
    const Control& control(ui::ControlId name) const;
    void build();
    // The widget of a row, by its kind (controls.cpp).
    QWidget* makeControl(const ui::ControlSpec* row, QWidget* parent);
    void focusFirst();
    QMargins frameMargins() const;

    QtFormView* owner_;
    QFont font_;  // the window's face, chosen once when it is made
    std::function<void()> ended_;
    QPointer<FormWindow> window_;
    QTimer* timer_ = nullptr;
    std::map<std::string, Control, std::less<>> controls_;
    QEventLoop* modalLoop_ = nullptr;
    bool focused_ = false;  // the first showing put the focus somewhere
    // Texts set into text boxes that are too long to show whole: the text,
    // and the beginning that the box shows.
    struct HeldText {
        std::string full;
        QString shown;
    };
    std::map<std::string, HeldText, std::less<>> held_;
};

}  // namespace ringvaka::qt
