/*
 * Turns a form's table into a Qt window and carries requests between the two. The constructor
 * builds the window, its controls and the timer; from then on the form acts through the view's
 * methods, while a close, a timer tick or a change of screen comes back through FormWindow and the
 * timer's connection. Controls are found by name in controls_, and font_ is the face they share
 * until densityChanged picks another. A modal run waits in an event loop of its own, which
 * modalLoop_ lets closeWindow end.
 */
#include "platform/qt/form_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <vector>

#include "platform/qt/activation.h"
#include "platform/qt/lists.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/text.h"
#include "platform/qt/typeface.h"
#include "ui/accessibility.h"
#include "ui/layout.h"

namespace ringvaka::qt {

using ui::ControlKind;

// Fifteen twips make one pixel, as 1440 twips to the inch do at 96 pixels to the inch. Dividing by
// 15.0 and rounding picks the nearest pixel: 100 twips are 6.67 and give 7, where integer division
// would give 6. These are logical pixels; Qt applies the screen's density.
int pixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// ---- FormWindow ----

FormWindow::FormWindow(QtFormView& view, QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags), view_(view) {}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides; the window itself is hidden or unloaded by the view.
    event->ignore();
    view_.closeRequest();
}

bool FormWindow::event(QEvent* event) {
    // The base class handles the event first and its answer is returned unchanged; the view's
    // reaction is only added to it.
    const bool handled = QWidget::event(event);
    // Moved to another screen, which may have another density.
    if (event->type() == QEvent::ScreenChangeInternal) view_.densityChanged();
    return handled;
}

// ---- QtFormView ----

QtFormView::QtFormView(ui::Form& form, QtFormView* owner, std::function<void()> ended)
    : FormView(form, owner), owner_(owner), ended_(std::move(ended)) {
    // Runs last because build reads owner_ to choose the parent window.
    build();
}

QtFormView::~QtFormView() {
    if (modalLoop_) modalLoop_->quit();
    delete window_.data();  // nullptr when the owner's window took it along
}

void QtFormView::build() {
    const ui::FormSpec& spec = this->spec();
    const bool sizable = spec.border == ui::Border::Sizable;
    // CustomizeWindowHint drops Qt's default decorations, so the window gets only those named. A
    // sizable window adds a minimise button; neither sort asks for a maximise button.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    flags |= sizable ? (Qt::Window | Qt::WindowMinimizeButtonHint) : Qt::WindowFlags(Qt::Dialog);
    QWidget* ownerWindow = owner_ ? owner_->window() : nullptr;
    window_ = new FormWindow(*this, ownerWindow, flags);
    window_->setObjectName(q(spec.name));
    window_->setWindowTitle(q(spec.caption));
    // One face for the whole window, chosen for the screen it is made on.
    font_ = window_font(window_);
    window_->setFont(font_);
    const QSize client(pixels(spec.clientWidth), pixels(spec.clientHeight));
    if (sizable)
        window_->resize(client);
    else
        window_->setFixedSize(client);
    if (spec.appIcon) window_->setWindowIcon(picture_icon(Picture::AppIcon));

    prepareLists();
    // Frames first: the other controls may sit inside one.
    std::vector<const ui::ControlSpec*> order;
    for (const auto& c : spec.controls)
        if (c.kind == ControlKind::Frame) order.push_back(&c);
    for (const auto& c : spec.controls)
        if (c.kind != ControlKind::Frame) order.push_back(&c);

    for (const ui::ControlSpec* c : order) {
        QWidget* parent = window_;
        // at() throws for a frame not made yet. Frames keep their order from the table, so one
        // that sits inside another must be listed after it.
        if (const ui::ControlSpec* frame = spec.parent(*c)) parent = controls_.at(std::string(frame->name)).widget;
        const ui::ControlId name = spec.idOf(*c);
        QWidget* w = makeControl(c, parent);
        w->setObjectName(q(c->name));
        if (const std::string_view spoken = ui::accessible_name(spec, *c); !spoken.empty())
            w->setAccessibleName(q(spoken));
        // Positions count from the parent, so a control inside a frame is placed from the frame's
        // corner and not the window's.
        w->setGeometry(pixels(c->left), pixels(c->top), pixels(c->width), pixels(c->height));
        if (!c->tooltip.empty()) w->setToolTip(q(c->tooltip));
        if (c->bold) w->setFont(control_font(font_, true));
        w->setEnabled(c->enabled);
        w->setHidden(!c->visible);
        if (!ui::takes_focus(c->kind)) w->setFocusPolicy(Qt::NoFocus);
        controls_.emplace(std::string(c->name), Control{c, w});
        // Must follow both the entry in controls_, where setControlPicture looks the control up,
        // and setGeometry, whose size the picture's own size replaces.
        if (c->kind == ControlKind::Image && c->appIcon) setPicture(name, Picture::AppIcon);
    }

    // With the loop done, showListItems can find the widget of each list in controls_.
    startLists();

    // A label that names a control is its buddy: Qt's accessibility then
    // reports the pair as labelled-by and label-for.
    for (const auto& [n, ctl] : controls_) {
        const ui::ControlSpec* label = ui::naming_label(spec, *ctl.spec);
        if (!label) continue;
        const auto it = controls_.find(label->name);
        if (auto* buddy = it == controls_.end() ? nullptr : qobject_cast<QLabel*>(it->second.widget))
            buddy->setBuddy(ctl.widget);
    }

    // The focus order is the table's.
    const std::vector<const ui::ControlSpec*> chain = ui::tab_order(spec);
    // Links neighbours in order: a chain A, B, C gives (A, B), then (B, C). Starting at 1 makes no
    // call for a chain of none or one.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(widget(spec.idOf(*chain[i - 1])), widget(spec.idOf(*chain[i])));

    if (spec.hasTimer) {
        timer_ = new QTimer(window_);
        timer_->setTimerType(Qt::PreciseTimer);  // coarse timers drift by up to a second a tick
        QObject::connect(timer_, &QTimer::timeout, window_, [this] { timerTick(); });
    }
}

const QtFormView::Control& QtFormView::control(ui::ControlId name) const {
    return controls_.at(std::string(row(name).name));
}

QWidget* QtFormView::widget(ui::ControlId name) const { return control(name).widget; }

std::unique_ptr<ui::BrowseLists> QtFormView::makeLists() { return std::make_unique<PosixBrowseLists>(); }

void QtFormView::showListItems(ui::ControlId list) {
    const Control& c = control(list);
    switch (c.spec->kind) {
        case ControlKind::DriveList: static_cast<DriveList*>(c.widget)->refresh(); return;
        case ControlKind::DirList: static_cast<DirList*>(c.widget)->refresh(); return;
        case ControlKind::FileList: static_cast<FileList*>(c.widget)->refresh(); return;
        case ControlKind::Frame:
        case ControlKind::Label:
        case ControlKind::TextBox:
        case ControlKind::Button:
        case ControlKind::Image: return;  // not lists
    }
}

// Only for a form whose table has a timer, since build makes timer_ for no other. Zero has to stop
// it here: a QTimer started with 0 fires on every pass of the event loop.
void QtFormView::setTimer(int ms) {
    if (ms <= 0)
        timer_->stop();
    else
        timer_->start(ms);
}

void QtFormView::setIcon(Picture picture) { window_->setWindowIcon(picture_icon(picture)); }

// The frame round a window's client area: its own once it is shown; before
// that, the one its shown owner has (the window system draws it only then).
QMargins QtFormView::frameMargins() const {
    const QWidget* shown = window_->isVisible()                       ? window_.data()
                           : owner_ && owner_->window()->isVisible() ? owner_->window()
                                                                      : nullptr;
    // No margins are known yet, so frame() equals the client area until the window or its owner is
    // shown.
    if (!shown) return {};
    const QRect f = shown->frameGeometry(), g = shown->geometry();
    // With the frame's corner at (100, 50) and the client area's at (104, 80), the left margin is
    // 4 and the top one 30.
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

ui::Rect QtFormView::frame() const {
    const QRect r = window_->geometry().marginsAdded(frameMargins());
    return {r.x(), r.y(), r.width(), r.height()};
}

ui::Rect QtFormView::workArea() const {
    const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    // Without any screen, a fixed area stands in, so callers still get a usable rectangle.
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return {r.x(), r.y(), r.width(), r.height()};
}

void QtFormView::moveFrame(int left, int top) {
    const QMargins m = frameMargins();
    // setGeometry places the client area, so the margins are added: a frame wanted at (100, 100)
    // with margins of 4 and 30 puts the client area at (104, 130).
    window_->setGeometry(QRect(QPoint(left + m.left(), top + m.top()), window_->size()));
}

// The first window shown takes the focus at the first control of the tab
// order that can have it, unless the form put it somewhere already.
void QtFormView::focusFirst() {
    if (focused_) return;
    focused_ = true;
    if (window_->focusWidget()) return;
    for (const ui::ControlSpec* c : ui::tab_order(spec())) {
        QWidget* w = widget(spec().idOf(*c));
        // Tests isHidden and not isVisible: the window is not shown yet, so no control counts as
        // visible, while isHidden tells which were hidden on purpose.
        if (!w->isEnabled() || w->isHidden()) continue;
        w->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void QtFormView::showWindow() {
    focusFirst();
    window_->show();
    window_->activateWindow();
}

void QtFormView::runModal() {
    focusFirst();
    // Set before show, because Qt ignores a change of modality on a visible window.
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    window_->activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    // quit() has no effect on a loop that is not running yet. If the window was already closed
    // while being shown, entering the loop would wait for a quit that has passed.
    if (window_->isVisible()) loop.exec();
    modalLoop_ = nullptr;
}

void QtFormView::hideWindow() { window_->hide(); }

void QtFormView::minimiseWindow() { window_->showMinimized(); }

bool QtFormView::windowVisible() const { return window_->isVisible(); }

void QtFormView::activateWindow() {
    // Named so that it lives until the function returns. A temporary would take the token out of
    // the environment before the calls below could use it.
    const ActivationToken token;
    if (window_->isMinimized()) window_->showNormal();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

// Also ends the wait in runModal, which hideWindow leaves running.
void QtFormView::closeWindow() {
    window_->hide();
    if (modalLoop_) modalLoop_->quit();
}

void QtFormView::endRun() {
    // Calling an empty std::function throws, so a view made without a callback does nothing here.
    if (ended_) ended_();
}

void QtFormView::densityChanged() {
    // Pictures are redrawn even when the face stays the same, since their pixels were made for the
    // old density.
    for (const auto& [n, ctl] : controls_)
        if (ctl.picture) setPicture(spec().idOf(*ctl.spec), *ctl.picture);
    const QFont chosen = window_font(window_);
    if (chosen.family() == font_.family()) return;
    font_ = chosen;
    window_->setFont(font_);
    // Each control keeps its own weight: the bold flag is read from its present font and carried
    // over to the new face.
    for (const auto& [n, ctl] : controls_) ctl.widget->setFont(control_font(font_, ctl.widget->font().bold()));
}

ui::MessageAnswer QtFormView::showMessage(std::string_view title, const std::string& text, ui::MessageKind kind) {
    QString body = q(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const bool question = kind == ui::MessageKind::Question;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Warning, q(title), body,
                    question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, window_);
    // Keeps text that looks like markup from being shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setFont(font_);
    if (question) box.setDefaultButton(QMessageBox::Yes);
    // Plain buttons, as in the system's own message boxes: no pictures on them.
    for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
    const int answer = box.exec();
    if (!question) return ui::MessageAnswer::Ok;
    // Anything but Yes counts as No, including a box closed without a choice.
    return answer == QMessageBox::Yes ? ui::MessageAnswer::Yes : ui::MessageAnswer::No;
}

}  // namespace ringvaka::qt
