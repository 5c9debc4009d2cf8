// The caret that rests: a text box with the focus stops blinking after the
// time without input, with its caret shown, and blinks again at a key, a
// click or the focus coming back.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/qt/caret.h"

namespace ringvaka {
namespace {

using namespace std::chrono_literals;

// Counts the timer events of the text box's own line control: its blink.
class BlinkCounter : public QObject {
public:
    explicit BlinkCounter(QLineEdit* edit) {
        for (QObject* child : edit->children())
            if (QByteArray(child->metaObject()->className()) == "QWidgetLineControl") child->installEventFilter(this);
    }
    int blinks = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer) ++blinks;
        return false;
    }
};

class CaretRestTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = QGuiApplication::styleHints()->cursorFlashTime();
        // A fast blink keeps the waits short: a toggle every 40 ms.
        QGuiApplication::styleHints()->setCursorFlashTime(80);
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 80);
        edit_ = new QLineEdit(window_.get());
        edit_->setGeometry(10, 10, 120, 24);
        other_ = new QLineEdit(window_.get());
        other_->setGeometry(10, 44, 120, 24);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        edit_->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit_->hasFocus(); }, 2000));
        counter_ = std::make_unique<BlinkCounter>(edit_);
    }
    void TearDown() override {
        counter_.reset();
        window_.reset();
        QGuiApplication::styleHints()->setCursorFlashTime(saved_);
    }
    // The blinks of the focused box over a span.
    int blinks_over(int ms) {
        counter_->blinks = 0;
        QTest::qWait(ms);
        return counter_->blinks;
    }
    bool wait_rest(const qt::CaretRest& rest) {
        return QTest::qWaitFor([&] { return rest.resting(); }, 3000);
    }

    int saved_ = 0;
    std::unique_ptr<QWidget> window_;
    QLineEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
    std::unique_ptr<BlinkCounter> counter_;
};

// The pixels of the box as dark as its text: more while the caret is drawn.
int dark_pixels(QLineEdit* edit) {
    const QImage image = edit->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64) ++n;
    return n;
}

TEST_F(CaretRestTest, StopsBlinkingWithTheCaretShownAfterTheTime) {
    qt::CaretRest rest(400ms);
    // While it blinks, the box is seen with and without its caret.
    int on = 0, off = 1 << 30;
    counter_->blinks = 0;
    for (int i = 0; i < 15; ++i) {
        const int n = dark_pixels(edit_);
        on = std::max(on, n);
        off = std::min(off, n);
        QTest::qWait(13);
    }
    EXPECT_GE(counter_->blinks, 2) << "the caret does not blink before the time is up";
    ASSERT_GT(on, off) << "the blinking caret is never seen";

    ASSERT_TRUE(wait_rest(rest));
    EXPECT_EQ(blinks_over(300), 0) << "the caret still blinks after the time without input";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dark_pixels(edit_), on) << "the resting caret is not shown";
        QTest::qWait(50);
    }
}

TEST_F(CaretRestTest, AKeyAClickOrTheFocusStartsTheBlinkAgain) {
    qt::CaretRest rest(300ms);
    struct Case {
        const char* what;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"a key", [&] { QTest::keyClick(edit_, Qt::Key_A); }},
        {"a click", [&] { QTest::mouseClick(edit_, Qt::LeftButton); }},
        {"text from an input method", [&] {
             QInputMethodEvent typed;
             typed.setCommitString(QStringLiteral("å"));
             QCoreApplication::sendEvent(edit_, &typed);
         }},
        {"the focus", [&] {
             other_->setFocus();
             edit_->setFocus();
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(wait_rest(rest)) << c.what;
        c.input();
        EXPECT_FALSE(rest.resting()) << c.what;
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 80) << c.what;
        EXPECT_GE(blinks_over(200), 2) << "no blink after " << c.what;
    }
    // The time runs from the last input: while typing goes on, it never rests.
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(100);
        QTest::keyClick(edit_, Qt::Key_B);
        EXPECT_FALSE(rest.resting()) << "rested 100 ms after a key";
    }
}

TEST_F(CaretRestTest, EndingWhileRestingGivesTheDesktopsBlinkBack) {
    {
        qt::CaretRest rest(50ms);
        ASSERT_TRUE(wait_rest(rest));
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    }
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 80);
}

}  // namespace
}  // namespace ringvaka
