// What only the Qt windows have (offscreen): controls made children of their
// frames, window flags, palette colours and font weights of the two displays,
// the timer's precision, a caret that rests while hidden, and the standard
// buttons' translations. The scenarios both backends share are in
// tests/conformance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/form_view.h"
#include "platform/qt/window_system.h"
#include "program.h"
#include "storage/settings.h"
#include "support/bare_form.h"
#include "support/programming_errors.h"
#include "support/qt_events.h"
#include "ui/frmbladdra.h"
#include "ui/frmmain.h"
#include "ui/frmom.h"
#include "ui/forms.h"

namespace ringvaka {
namespace {

using ui::frmbläddra;
using ui::frmmain;
using ui::frmom;

using qt::QtFormView;
using qt::QtWindowSystem;
using test::BareForm;
using test::ProgramFolder;
using test::wait_for;

// The real main window, in a program folder holding alarm.wav.
struct MainRig : test::QtProgram {
    // alarm.wav is written before start(), so the sound already lies in the program's folder when
    // the program comes up.
    MainRig() {
        folder.write("alarm.wav", test::tiny_wav());
        start();
    }
    QWidget* win() { return window(); }
    QWidget* w(ui::ControlId name) { return view().widget(name); }
    QString text(ui::ControlId name) { return QString::fromStdString(view().text(name)); }
    // The press and release pass through the button's own event handling, as a user's would, and
    // have been dealt with when this returns. The checks after a click therefore need no wait.
    void click(ui::ControlId name) { QTest::mouseClick(w(name), Qt::LeftButton); }
};

// With no focus the name is "(none)", which can't be mistaken for a widget that has an empty
// object name.
std::string focus_name() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : "(none)";
}

TEST(QtLayout, ControlsLieInTheirFramesAndOnlyTheMainWindowIsSizable) {
    // Pointers, since an initializer list can't hold references and would otherwise copy each
    // FormSpec.
    for (const ui::FormSpec* spec : {&ui::frmmain_spec(), &ui::frmbläddra_spec(), &ui::frmom_spec()}) {
        SCOPED_TRACE(std::string(spec->name));
        BareForm form(*spec);
        QtWindowSystem windows(nullptr, [] {});
        // Declared after the form and the window system, so it is destroyed before both of them.
        auto view = windows.createView(form, nullptr);
        auto& v = dynamic_cast<QtFormView&>(*view);
        for (const auto& c : spec->controls) {
            SCOPED_TRACE(std::string(c.name));
            QWidget* w = v.widget(spec->idOf(c));
            ASSERT_NE(w, nullptr);
            // Null for a control that lies directly on the form; its parent must then be the
            // window itself. The comparison is with the immediate parent, so a widget slipped in
            // between would fail it.
            const ui::ControlSpec* frame = spec->parent(c);
            QWidget* parent = frame ? v.widget(spec->idOf(*frame)) : v.window();
            EXPECT_EQ(w->parentWidget(), parent);
        }
    }
    // The main window: sizable without a maximise button; the dialogs fixed.
    BareForm main(ui::frmmain_spec()), om(ui::frmom_spec());
    QtWindowSystem windows(nullptr, [] {});
    auto mv = windows.createView(main, nullptr);
    // The about window gets the main view as its owner. mv is declared first and so outlives ov.
    auto ov = windows.createView(om, mv.get());
    QWidget* mw = dynamic_cast<QtFormView&>(*mv).window();
    QWidget* ow = dynamic_cast<QtFormView&>(*ov).window();
    EXPECT_FALSE(mw->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(mw->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Qt holds a fixed size as equal minimum and maximum sizes. A difference between them leaves
    // the main window room to be resized, and equality pins the dialog.
    EXPECT_NE(mw->minimumSize(), mw->maximumSize());
    EXPECT_EQ(ow->minimumSize(), ow->maximumSize());
    EXPECT_FALSE(ow->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(QtLayout, AboutTextLooksLikeALabelButCanBeSelectedAndEdited) {
    BareForm om(ui::frmom_spec());
    QtWindowSystem windows(nullptr, [] {});
    auto view = windows.createView(om, nullptr);
    auto* text1 = qobject_cast<QLineEdit*>(dynamic_cast<QtFormView&>(*view).widget(frmom::Text1));
    ASSERT_NE(text1, nullptr);
    EXPECT_FALSE(text1->hasFrame());
    EXPECT_FALSE(text1->isReadOnly());
    // A line edit fills its field with Base. When that equals the Button colour, the box loses the
    // look of an entry field, while its text stays editable.
    EXPECT_EQ(text1->palette().color(QPalette::Base), text1->palette().color(QPalette::Button));
}

TEST(QtMainWindow, LabelsFramesAndImagesNeverTakeTheFocus) {
    MainRig rig;
    for (const auto& c : ui::frmmain_spec().controls)
        if (c.kind == ui::ControlKind::Label || c.kind == ui::ControlKind::Frame || c.kind == ui::ControlKind::Image) {
            EXPECT_EQ(rig.w(ui::frmmain_spec().idOf(c))->focusPolicy(), Qt::NoFocus) << c.name;
        }
}

TEST(QtMainWindow, TheStatusWordStartsInTheButtonTextColour) {
    // Under a theme whose button text differs from its window text, the
    // status word has one colour at start and after disarming.
    const QPalette saved = QApplication::palette();
    QPalette themed = saved;
    // The two roles get clearly different colours, so the check can tell which one the label took:
    // it paints with WindowText but must hold the ButtonText value, 10, 20, 200.
    themed.setColor(QPalette::ButtonText, QColor(10, 20, 200));
    themed.setColor(QPalette::WindowText, QColor(200, 20, 10));
    QApplication::setPalette(themed);
    {
        // Built after the themed palette is set, and in a block of its own so that the window is
        // gone before the saved palette returns. The check inside is an EXPECT, which doesn't
        // leave the function, so a failure can't leave the theme on for later tests.
        MainRig rig;
        EXPECT_EQ(rig.w(frmmain::lblaktiv)->palette().color(QPalette::WindowText), QColor(10, 20, 200));
    }
    QApplication::setPalette(saved);
}

TEST(QtMainWindow, TheTwoDisplaysInColourAndWeight) {
    MainRig rig;
    auto* aktivera = qobject_cast<QPushButton*>(rig.w(frmmain::cmdaktivera));
    auto* avaktivera = qobject_cast<QPushButton*>(rig.w(frmmain::cmdavaktivera));
    auto* lblaktiv = rig.w(frmmain::lblaktiv);
    const QColor buttonText = rig.win()->palette().color(QPalette::ButtonText);
    EXPECT_EQ(lblaktiv->palette().color(QPalette::WindowText), buttonText);
    EXPECT_FALSE(aktivera->autoDefault());
    // Bold marks the button that applies next: cmdaktivera while disarmed, cmdavaktivera while
    // armed. Each click must move the weight from one to the other.
    EXPECT_TRUE(aktivera->font().bold());

    rig.click(frmmain::cmdaktivera);
    EXPECT_EQ(lblaktiv->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(aktivera->font().bold());
    EXPECT_TRUE(avaktivera->font().bold());
    EXPECT_TRUE(rig.w(frmmain::imgon)->isVisible());
    // pos() counts from the parent's corner, so equal values put the two pictures on the same spot
    // only because they share a parent.
    EXPECT_EQ(rig.w(frmmain::imgon)->pos(), rig.w(frmmain::imgoff)->pos());
    ASSERT_NE(rig.view().timer(), nullptr);
    // Qt's default coarse timer may be off by 5 percent, which is 50 ms on an interval of 1000 ms.
    // A precise timer aims at the millisecond.
    EXPECT_EQ(rig.view().timer()->timerType(), Qt::PreciseTimer);

    rig.click(frmmain::cmdavaktivera);
    EXPECT_EQ(lblaktiv->palette().color(QPalette::WindowText), buttonText);
    EXPECT_TRUE(aktivera->font().bold());
    EXPECT_FALSE(avaktivera->font().bold());
}

// Counts the timer events that reach a widget and the objects inside it.
class TimerEventCounter : public QObject {
public:
    // The filter goes on the descendants too, so a timer run by an object inside the widget counts
    // as well. Only children that exist at this moment are watched; one made later is missed.
    explicit TimerEventCounter(QWidget* w) {
        w->installEventFilter(this);
        for (QObject* child : w->findChildren<QObject*>()) child->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer) ++count;
        // False passes the event on, so counting doesn't stop the blinking it measures.
        return false;
    }
    int count = 0;
};

TEST(QtMainWindow, AHiddenWindowBlinksNoCaret) {
    MainRig rig;
    QWidget* tid = rig.w(frmmain::txttid);
    tid->setFocus();
    // Only a focused line edit blinks its caret. Without this the test could end with a count of
    // zero that proves nothing.
    ASSERT_EQ(focus_name(), "txttid");
    TimerEventCounter visible(tid);
    // At Qt's default flash time of 1000 ms the caret changes every 500 ms, so 1300 ms holds two
    // changes.
    QTest::qWait(1300);
    ASSERT_GT(visible.count, 0);  // the caret blinks while the window is shown
    rig.click(frmmain::cmdstäng);
    ASSERT_FALSE(rig.win()->isVisible());
    // Lets events still under way when the window hides run out before the second counter starts
    // from zero.
    QTest::qWait(100);
    TimerEventCounter hidden(tid);
    QTest::qWait(1300);
    EXPECT_EQ(hidden.count, 0);
}

TEST(QtMainWindow, ATextTooLongForItsBoxIsHeldWholeAndShownInWholeCharacters) {
    // A malformed byte is one character, as everywhere.
    MainRig rig;
    auto* ljud = qobject_cast<QLineEdit*>(rig.w(frmmain::txtljud));
    for (const std::string& unit : {std::string("\xC0\x80"), std::string("a😀")}) {
        // Filled by bytes: the two-byte unit goes in 20000 times to reach 40000. Each of its bytes
        // counts as one character, so that text is longer than the 32767 a line edit takes by
        // default.
        std::string text;
        while (text.size() < 40000) text += unit;
        rig.view().setText(frmmain::txtljud, text);
        // The view must give back the whole text even where the widget holds less. Comparing
        // inside EXPECT_TRUE keeps a failure from printing some 40000 bytes; the message shows the
        // first eight.
        EXPECT_TRUE(rig.view().text(frmmain::txtljud) == text) << "not held whole: " << text.substr(0, 8);
        EXPECT_LE(ljud->text().size(), 32767);
        // A high surrogate at the end would be the first half of a character whose second half was
        // cut off.
        EXPECT_FALSE(ljud->text().back().isHighSurrogate());
    }
}

// Answers the next modal window from inside its own loop.
void when_modal(std::function<void(QWidget*)> act) {
    // Must be called before the call that opens the window, because that call blocks until the
    // window closes and the timer fires inside its loop. act is captured by value, since
    // when_modal has returned by then. What act itself refers to must live until the modal call
    // returns.
    QTimer::singleShot(0, [act] {
        ASSERT_TRUE(wait_for([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_TRUE(wait_for([modal] { return QApplication::activeWindow() == modal; }));
        act(modal);
    });
}

// A desktop style that puts pictures on dialog buttons, as several do.
class PicturesOnButtons : public QProxyStyle {
public:
    // The proxy style takes ownership of the Fusion style it wraps.
    PicturesOnButtons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

TEST(QtMessages, ButtonsCarryNoPicturesUnderAStyleThatAddsThem) {
    BareForm form(ui::frmmain_spec());
    QtWindowSystem windows(nullptr, [] {});
    // Set after the window system is made, because making one installs the program's own style.
    // QApplication owns the new style and deletes it when another replaces it.
    QApplication::setStyle(new PicturesOnButtons);
    auto view = windows.createView(form, nullptr);
    view->show();
    for (const auto kind : {ui::MessageKind::Warning, ui::MessageKind::Question}) {
        // Counted so that a box without buttons, where the loop checks nothing, can't pass.
        int buttons = 0;
        when_modal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            for (QAbstractButton* b : box->buttons()) {
                ++buttons;
                EXPECT_TRUE(b->icon().isNull()) << "a picture on the button " << b->text().toStdString();
            }
            // One button has to be pressed, or messageBox would never return.
            box->buttons().front()->click();
        });
        view->messageBox("Vill du avsluta nu?", kind);
        EXPECT_GT(buttons, 0);
    }
    QtWindowSystem again(nullptr, [] {});  // puts the program's own style back
}

TEST(QtMessages, StandardButtonsSpeakSwedishUnderASwedishLocale) {
    // The default locale and the translations hold for the whole process. Both are in place before
    // the box opens, as its buttons take their captions then.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    ASSERT_TRUE(qt::install_translations(*qApp));
    BareForm form(ui::frmmain_spec());
    QtWindowSystem windows(nullptr, [] {});
    auto view = windows.createView(form, nullptr);
    std::vector<QString> buttons;
    when_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // Removes the mark of the shortcut letter, so "&Ja" compares as "Ja".
        for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text().remove('&'));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(view->messageBox("Vill du avsluta nu?", ui::MessageKind::Question), ui::MessageAnswer::No);
    // The order of buttons in a box depends on the platform's layout; sorting leaves only the
    // words to compare.
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<QString>{"Ja", "Nej"}));
}

}  // namespace
}  // namespace ringvaka
