// The Qt backend's driver for the window-level scenarios: real widgets on the
// offscreen platform, pressed and typed into with QTest, modal loops entered
// from a timer that polls for the modal window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <set>

#include "conformance/driver.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_services.h"
#include "program.h"
#include "storage/settings.h"
#include "support/qt_events.h"
#include "ui/frmbladdra.h"

namespace ringvaka::conformance {
namespace {

// Turns scenario steps, given as a form and a control id, into Qt events, and reads the results
// back from the live widgets. The steps find their targets through window() and widget(), which
// match object names against the form's spec and record a test failure when nothing fits. Input
// that opens a modal loop blocks its caller, so dialogs and message boxes are handled by poll(),
// which works through two queues that the scenario fills beforehand. The program under test is
// owned by the driver, and a new driver means a new program.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Notes each top-level widget that has been painted.
class PaintWatch : public QObject {
public:
    // The pointers serve as identities only: they are compared and not dereferenced.
    std::set<const QWidget*> painted;

protected:
    // Installed on the application, so it sees events on their way to every widget. Passing on the
    // base class's result, false, lets painting go ahead as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) painted.insert(w);
        return QObject::eventFilter(watched, event);
    }
};

class QtDriver : public Driver {
public:
    QtDriver() {
        QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
        // The timer belongs to the event loop, not to a call, so a nested loop started by a dialog
        // serves it too.
        poll_.start(10);
        QApplication::instance()->installEventFilter(&paints_);
        // Takes a snapshot at the moment the tray icon is shown. Asking later would not tell
        // whether the main window had been painted before the icon came or only after it.
        p_.tray.onShow = [this] {
            arrival_.came = true;
            arrival_.mainWindowDrawn = p_.main && p_.window()->isVisible() && paints_.painted.contains(p_.window());
        };
    }
    ~QtDriver() override {
        poll_.stop();
        QApplication::instance()->removeEventFilter(&paints_);
    }

    void start() override {
        p_.start();
    }
    test::ProgramFolder& folder() override { return p_.folder; }
    test::RecordingSound& sound() override { return p_.sound; }
    test::RecordingLauncher& launcher() override { return p_.launcher; }
    test::SetClock& clock() override { return p_.clock; }
    ui::frmmain& main() override { return *p_.main; }
    int ended() override { return p_.quits; }
    std::string trayTooltip() override { return p_.tray.tooltip; }
    // Waits in steps of 10 ms, at most 200 of them, so about two seconds. If the icon has not come
    // by then, the result goes back with came still unset and the scenario has to check it.
    TrayArrival trayArrival() override {
        for (int i = 0; i < 200 && !arrival_.came; ++i) QTest::qWait(10);
        return arrival_;
    }
    int dpi() override { return 96; }  // Qt places in pixels of 1/96 inch on every screen

    void click(Window w, ui::ControlId control) override {
        QTest::mouseClick(widget(w, control), Qt::LeftButton);
    }
    void focus(Window w, ui::ControlId control) override {
        // A click into a control also makes its window the active one.
        QApplication::setActiveWindow(window(w));
        // The mouse reason matters for text boxes: focus by Tab would select the whole text, and
        // the next key would replace it.
        widget(w, control)->setFocus(Qt::MouseFocusReason);
    }
    // The key goes to whichever widget has the application's focus, as from a real keyboard. The
    // window argument counts only when nothing has the focus.
    void key(Window w, Key k) override {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = window(w);
        switch (k) {
            case Key::Tab: QTest::keyClick(target, Qt::Key_Tab); break;
            case Key::Space: QTest::keyClick(target, Qt::Key_Space); break;
            case Key::Enter: QTest::keyClick(target, Qt::Key_Return); break;
            case Key::KeypadEnter: QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier); break;
            case Key::Escape: QTest::keyClick(target, Qt::Key_Escape); break;
            case Key::Backspace: QTest::keyClick(target, Qt::Key_Backspace); break;
        }
    }
    void type(Window w, ui::ControlId control, const std::string& text) override {
        QWidget* box = widget(w, control);
        box->setFocus(Qt::MouseFocusReason);
        // Moves the caret to the end, so the text is added after what the box already holds.
        QTest::keyClick(box, Qt::Key_End);
        // One key event a character, as a keyboard sends them.
        for (const char32_t ch : QString::fromStdString(text).toUcs4()) {
            // The key code is unknown, so the box goes by the event's text alone. Splitting into
            // code points keeps a character outside the basic plane, two QChars long, together in
            // one event.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&ch, 1));
            QApplication::sendEvent(box, &press);
        }
    }
    void closeBox(Window w) override { window(w)->close(); }
    ui::WindowSystem& windows() override { return p_.windows; }
    void press(ui::FormView& view, ui::ControlId button) override {
        QTest::mouseClick(dynamic_cast<qt::QtFormView&>(view).widget(button), Qt::LeftButton);
    }
    void typeAhead(Window w, ui::ControlId list, char key) override {
        auto* l = qobject_cast<QListWidget*>(widget(w, list));
        // A failed ASSERT returns from the method, which works only where the return type is void.
        // Methods with a result, such as text() and firstInk(), use ADD_FAILURE and return a
        // fallback instead.
        ASSERT_NE(l, nullptr);
        l->setFocus(Qt::OtherFocusReason);
        l->keyboardSearch({});  // a new search, not the continuation of the last one
        QTest::keyClicks(l, QString(QChar(key)));
    }
    void pressTray(int button) override {
        ASSERT_TRUE(p_.tray.MouseDown);
        p_.tray.MouseDown(button);
    }
    void chooseFile(const std::string& name) override { clickItem(ui::frmbläddra::File1, name, false); }
    void openFolder(const std::string& name) override { clickItem(ui::frmbläddra::Dir1, name, true); }
    void tick() override {
        QTimer* timer = view().timer();
        if (!timer->isActive()) return;  // a stopped timer delivers nothing
        // QTimer emits its timeout when it gets a timer event with its own id. Sending one
        // directly runs the handler before tick() returns, without waiting for the interval.
        QTimerEvent e(timer->timerId());
        QCoreApplication::sendEvent(timer, &e);
    }
    // Restarts the timer with a 5 ms interval, so that it fires by itself from the event loop,
    // unlike tick(). It also starts a timer that was stopped.
    void hurryTimer() override { view().timer()->start(5); }
    void restoreTimer() override {
        // A timer the program has stopped in the meantime stays stopped, since start() would set
        // it going again.
        if (view().timer()->isActive()) view().timer()->start(35535);
    }

    bool visible(Window w) override {
        // Not required here: a missing window is an answer, false, and not a test failure.
        QWidget* win = window(w, false);
        return win && win->isVisible();
    }
    std::string caption(Window w) override { return window(w)->windowTitle().toStdString(); }
    Rect clientArea(Window w) override {
        const QSize s = window(w)->size();
        return {0, 0, s.width(), s.height()};
    }
    Rect geometry(Window w, ui::ControlId control) override {
        QWidget* c = widget(w, control);
        // Mapped up to the window because a control may sit inside a container. One at (10, 5) in
        // a container at (20, 30) is reported at (30, 35).
        const QPoint at = c->mapTo(window(w), QPoint(0, 0));
        return {at.x(), at.y(), c->width(), c->height()};
    }
    std::string text(Window w, ui::ControlId control) override {
        if (w == Window::Main) return view().text(control);
        QWidget* c = widget(w, control);
        if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text().toStdString();
        if (auto* l = qobject_cast<QLabel*>(c)) return l->text().toStdString();
        if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text().toStdString();
        ADD_FAILURE() << "no text in " << control.name();
        return {};
    }
    bool enabled(Window w, ui::ControlId control) override { return widget(w, control)->isEnabled(); }
    // Asks for the control's own hidden state. isVisible() would also be false whenever a parent
    // or the window is not shown.
    bool shown(Window w, ui::ControlId control) override { return !widget(w, control)->isHidden(); }
    std::string focused(Window w) override {
        QWidget* win = window(w, false);
        // The focus may lie on an inner part of a control, so the search climbs through the
        // parents until a name from the form's spec turns up. No focus, or no such window, gives
        // an empty string.
        for (QWidget* f = QApplication::focusWidget(); f && win; f = f->parentWidget()) {
            if (f == win) break;
            for (const auto& c : spec_of(w).controls)
                if (f->objectName() == q(c.name)) return std::string(c.name);
        }
        return {};
    }
    std::vector<std::string> files() override {
        auto* list = qobject_cast<QListWidget*>(widget(Window::Browse, ui::frmbläddra::File1));
        std::vector<std::string> out;
        for (int i = 0; list && i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    std::vector<std::string> folders() override {
        auto* list = qobject_cast<QListWidget*>(widget(Window::Browse, ui::frmbläddra::Dir1));
        std::vector<std::string> out;
        for (int i = 0; list && i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    std::string chosenItem(Window w, ui::ControlId list) override {
        auto* l = qobject_cast<QListWidget*>(widget(w, list));
        return l && l->currentItem() ? l->currentItem()->text().toStdString() : std::string();
    }
    int appIconSize(Window w, ui::ControlId image) override {
        auto* label = qobject_cast<QLabel*>(widget(w, image));
        if (!label || label->pixmap().isNull()) return 0;
        const QPixmap shown = label->pixmap();
        // The pixmap's width is in device pixels. Divided by its ratio it gives the side as laid
        // out: 64 pixels at a ratio of 2 are 32.
        const int side = qRound(shown.width() / shown.devicePixelRatio());
        const QImage icon =
            qt::picture_icon(Picture::AppIcon).pixmap(QSize(side, side), label->devicePixelRatioF()).toImage();
        // Draws the application's icon at the same size and compares the pixels. The result is 0
        // for no picture and -1 for a picture that differs.
        return shown.toImage() == icon ? side : -1;
    }
    int firstInk(Window w, ui::ControlId list, int row) override {
        auto* l = qobject_cast<QListWidget*>(widget(w, list));
        if (!l || row < 0 || row >= l->count()) {
            ADD_FAILURE() << "no row " << row << " in " << list.name();
            return -1;
        }
        // Only what the viewport shows can be grabbed, so the row has to be scrolled into view
        // before the shot.
        l->scrollToItem(l->item(row));
        const QImage shot = l->viewport()->grab().toImage();
        const QRect r = l->visualItemRect(l->item(row)) & shot.rect();
        // The background is sampled at the right end of the row, halfway down, which relies on the
        // text not reaching that far.
        const QRgb background = shot.pixel(r.right(), r.center().y());
        const int inset = l->viewport()->mapTo(l, QPoint(0, 0)).x();
        // Goes column by column from the left, so the first differing pixel is also the leftmost.
        // The inset turns viewport coordinates into the list's own: ink at 5 with an inset of 1
        // gives 6. A row without ink gives -1 and no failure.
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (shot.pixel(x, y) != background) return x + inset;
        return -1;
    }
    std::string spokenName(Window w, ui::ControlId control) override {
        return widget(w, control)->accessibleName().toStdString();
    }
    // Includes the window's frame, where clientArea() leaves it out.
    Rect frame(Window w) override {
        const QRect r = window(w)->frameGeometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    Rect workArea() override {
        const QRect r = window(Window::Main)->screen()->availableGeometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    void moveWindow(Window w, int left, int top) override { window(w)->move(left, top); }
    int timerInterval() override {
        QTimer* timer = view().timer();
        // Zero stands for a timer that is stopped or absent.
        return timer && timer->isActive() ? timer->interval() : 0;
    }

    // Queue this before the input that opens the dialog, because that input does not return until
    // the modal loop ends. The action is called again at later polls until it returns true.
    void whenModal(Window w, std::function<bool()> act) override { modal_.push_back({w, std::move(act)}); }
    // Keeps only a pointer to seen, which must stay alive until the box has been answered. Boxes
    // are answered in the order of these calls.
    void answerMessage(ui::MessageAnswer answer, SeenMessage& seen) override { boxes_.push_back({answer, &seen}); }

private:
    qt::QtFormView& view() { return p_.view(); }
    // A form's window: the main window, or the shown dialog with the form's
    // name.
    QWidget* window(Window w, bool required = true) {
        QWidget* found = nullptr;
        if (w == Window::Main) {
            found = p_.main ? view().window() : nullptr;
        } else {
            // Dialogs must be visible to count, while the main window is found even when hidden.
            // The cast leaves out other top-level widgets, such as message boxes.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (dynamic_cast<qt::FormWindow*>(top) && top->objectName() == q(spec_of(w).name) && top->isVisible())
                    found = top;
        }
        if (required && !found) ADD_FAILURE() << "no window " << spec_of(w).name;
        return found;
    }
    QWidget* widget(Window w, ui::ControlId control) {
        QWidget* win = window(w);
        // The control id has to belong to the form asked for, so a control of the same name in
        // another form is not taken by mistake.
        QWidget* c = win && control.form() == spec_of(w).name ? win->findChild<QWidget*>(q(control.name())) : nullptr;
        if (!c) {
            ADD_FAILURE() << "no control " << control.name() << " in " << spec_of(w).name;
            static QWidget nowhere;
            return &nowhere;
        }
        return c;
    }
    void clickItem(ui::ControlId list, const std::string& name, bool open) {
        auto* l = qobject_cast<QListWidget*>(widget(Window::Browse, list));
        ASSERT_NE(l, nullptr);
        for (int i = 0; i < l->count(); ++i) {
            // Items are compared without their surrounding blanks, though files() and folders()
            // return the text with them.
            if (l->item(i)->text().trimmed() != q(name)) continue;
            const QPoint at = l->visualItemRect(l->item(i)).center();
            // Mouse events go to the viewport, whose coordinates visualItemRect() uses.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
            if (open) QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        ADD_FAILURE() << "no item " << name << " in " << list.name();
    }

    // Runs from the timer, also inside a modal loop.
    void poll() {
        // A poll that arrives while an action is still running returns at once, so the action is
        // not entered a second time.
        if (busy_) return;
        busy_ = true;
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && !boxes_.empty()) {
            Box b = boxes_.front();
            boxes_.erase(boxes_.begin());
            // Everything is noted before the button is clicked, since the click ends the box.
            b.seen->shown = true;
            b.seen->title = box->windowTitle().toStdString();
            b.seen->lines.clear();
            for (const QString& line : box->text().split('\n')) b.seen->lines.push_back(line.toStdString());
            // Any icon but the question mark counts as a warning, and below any button but Yes and
            // No counts as Ok.
            b.seen->kind = box->icon() == QMessageBox::Question ? ui::MessageKind::Question : ui::MessageKind::Warning;
            b.seen->buttons.clear();
            for (QAbstractButton* button : box->buttons()) {
                const auto role = box->standardButton(button);
                b.seen->buttons.push_back(role == QMessageBox::Yes  ? ui::MessageAnswer::Yes
                                          : role == QMessageBox::No ? ui::MessageAnswer::No
                                                                    : ui::MessageAnswer::Ok);
            }
            b.seen->ownedByMain = p_.main && box->parentWidget() == view().window();
            const auto press = b.answer == ui::MessageAnswer::Yes  ? QMessageBox::Yes
                               : b.answer == ui::MessageAnswer::No ? QMessageBox::No
                                                                   : QMessageBox::Ok;
            // Cleared before the click, and with the entry already off the queue, so that a poll
            // during the click's handling can serve the next box.
            busy_ = false;
            box->button(press)->click();
            return;
        }
        if (!modal_.empty()) {
            const Window w = modal_.front().window;
            QWidget* win = window(w, false);
            // Waits until the window is both the modal one and the active one, so the action's
            // keys and clicks reach a dialog that is ready for them. Until then the entry stays at
            // the front, and later entries wait behind it.
            if (win && modal == win && QApplication::activeWindow() == win) {
                if (modal_.front().act()) {
                    modal_.erase(modal_.begin());
                    if (win->isVisible()) win->close();  // a scenario that left it open
                }
            }
        }
        busy_ = false;
    }

    // Declared first and so destroyed last, after the timer, the paint filter and the queues that
    // work on its windows.
    test::QtProgram p_;

    struct Modal {
        Window window;
        std::function<bool()> act;
    };
    struct Box {
        ui::MessageAnswer answer;
        SeenMessage* seen;
    };
    std::vector<Modal> modal_;
    std::vector<Box> boxes_;
    QTimer poll_;
    PaintWatch paints_;
    TrayArrival arrival_;
    bool busy_ = false;
};

}  // namespace

// The QApplication must exist before this call, because the constructor installs its event filter
// on it.
std::unique_ptr<Driver> make_driver() { return std::make_unique<QtDriver>(); }

}  // namespace ringvaka::conformance
