// The caret of the text boxes stops blinking after a while without input,
// as on GTK desktops: a window that is only looked at then wakes nobody.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

#include "platform/qt/caret_time.h"

namespace ringvaka::qt {

// Watches the whole application's input. While keys and clicks come, the
// caret blinks at the desktop's own rate; once `blink_time` has passed
// without one, the caret stays shown and still (Qt's text boxes draw a caret
// that does not blink when the flash time is 0). The next key, click or text
// from an input method, or a text box taking the focus, starts it blinking
// again. One per program.
class CaretRest : public QObject {
public:
    explicit CaretRest(std::chrono::milliseconds blink_time = caret_blink_time);
    ~CaretRest() override;  // a resting caret blinks again
    CaretRest(const CaretRest&) = delete;
    CaretRest& operator=(const CaretRest&) = delete;

    bool resting() const { return resting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    QTimer timer_;
    int flash_time_ = 0;  // the desktop's flash time, while resting
    bool resting_ = false;
};

}  // namespace ringvaka::qt
