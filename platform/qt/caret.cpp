#include "platform/qt/caret.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace ringvaka::qt {

CaretRest::CaretRest(std::chrono::milliseconds blink_time) {
    timer_.setSingleShot(true);
    timer_.setInterval(blink_time);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { rest(); });
    QCoreApplication::instance()->installEventFilter(this);
    timer_.start();
}

CaretRest::~CaretRest() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    if (resting_) QGuiApplication::styleHints()->setCursorFlashTime(flash_time_);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:  // text typed through an input method
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusIn:
            wake();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::rest() {
    if (resting_) return;
    flash_time_ = QGuiApplication::styleHints()->cursorFlashTime();
    resting_ = true;
    // Every text box stops its blink timer and shows its caret.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void CaretRest::wake() {
    // One press goes through the filter once per object it is offered to;
    // restarting the timer each time costs nothing that shows.
    timer_.start();
    if (!resting_) return;
    resting_ = false;
    QGuiApplication::styleHints()->setCursorFlashTime(flash_time_);
}

}  // namespace ringvaka::qt
