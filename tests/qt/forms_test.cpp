// The three windows as real Qt widgets (offscreen): placement from the
// control tables, focus order, the arming buttons clicked with the mouse, a
// ring from an injected clock, the browse dialog's results, message boxes and
// the typing limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QPushButton>
#include <QTimer>

#include <map>

#include "platform/qt/qt_backend.h"
#include "storage/settings.h"
#include "support/program_folder.h"
#include "support/qt_events.h"
#include "support/recorders.h"
#include "ui/environment.h"
#include "ui/forms.h"
#include "ui/module1.h"

namespace ringvaka {
namespace {

using qt::QtFormView;
using qt::QtWindowSystem;
using test::ProgramFolder;
using test::wait_for;

// A form with a table and no handlers: what the backend builds by itself.
class BareForm : public ui::Form {
public:
    explicit BareForm(const ui::FormSpec& spec) : spec_(spec) {}
    const ui::FormSpec& spec() const override { return spec_; }

private:
    const ui::FormSpec& spec_;
};

// The real main window with recording services, in a temporary program
// folder holding alarm.wav.
struct MainRig {
    ProgramFolder dir;
    test::RecordingSound sound;
    test::RecordingLauncher launcher;
    test::RecordingTray tray;
    test::SetClock clock;
    int quits = 0;
    QtWindowSystem windows{nullptr, [this] { ++quits; }};
    ui::Environment env{windows, sound, launcher, tray, clock, fil_finns, dir.dir()};
    std::unique_ptr<ui::frmmain> main;

    MainRig() {
        dir.write("alarm.wav", test::tiny_wav());
        main = ui::Module1(env);
        QApplication::setActiveWindow(win());
        EXPECT_TRUE(QTest::qWaitForWindowActive(win()));
    }
    QtFormView& view() { return dynamic_cast<QtFormView&>(main->view()); }
    QWidget* win() { return view().window(); }
    QWidget* w(const char* name) { return view().widget(name); }
    QString text(const char* name) { return QString::fromStdString(view().text(name)); }
    void click(const char* name) { QTest::mouseClick(w(name), Qt::LeftButton); }
};

std::string focus_name() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : "(none)";
}

// Presses Tab from the focus until it comes round again.
std::vector<std::string> tab_cycle() {
    std::vector<std::string> seen{focus_name()};
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (focus_name() == seen.front()) break;
        seen.push_back(focus_name());
    }
    return seen;
}

TEST(QtLayout, EveryControlSitsWhereItsTableSaysInPixelsOfFifteenTwips) {
    for (const ui::FormSpec* spec : {&ui::frmmain_spec(), &ui::frmbläddra_spec(), &ui::frmom_spec()}) {
        SCOPED_TRACE(std::string(spec->name));
        BareForm form(*spec);
        QtWindowSystem windows(nullptr, [] {});
        auto view = windows.createView(form, nullptr);
        auto& v = dynamic_cast<QtFormView&>(*view);
        EXPECT_EQ(v.window()->size(), QSize(spec->clientWidth / 15, spec->clientHeight / 15));
        EXPECT_EQ(v.window()->windowTitle().toStdString(), spec->caption);
        for (const auto& c : spec->controls) {
            SCOPED_TRACE(std::string(c.name));
            QWidget* w = v.widget(c.name);
            ASSERT_NE(w, nullptr);
            QRect expected(qRound(c.left / 15.0), qRound(c.top / 15.0), qRound(c.width / 15.0),
                           qRound(c.height / 15.0));
            if (c.kind == ui::ControlKind::Image && c.appIcon) expected.setSize(QSize(48, 48));
            EXPECT_EQ(w->geometry(), expected);
            QWidget* parent = c.parent.empty() ? v.window() : v.widget(c.parent);
            EXPECT_EQ(w->parentWidget(), parent);
            EXPECT_EQ(w->isHidden(), !c.visible);
            EXPECT_EQ(w->isEnabled(), c.enabled);
        }
    }
    // The main window: sizable without a maximise button; the dialogs fixed.
    BareForm main(ui::frmmain_spec()), om(ui::frmom_spec());
    QtWindowSystem windows(nullptr, [] {});
    auto mv = windows.createView(main, nullptr);
    auto ov = windows.createView(om, mv.get());
    QWidget* mw = dynamic_cast<QtFormView&>(*mv).window();
    QWidget* ow = dynamic_cast<QtFormView&>(*ov).window();
    EXPECT_FALSE(mw->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(mw->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_NE(mw->minimumSize(), mw->maximumSize());
    EXPECT_EQ(ow->minimumSize(), ow->maximumSize());
    EXPECT_FALSE(ow->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(QtLayout, AboutTextLooksLikeALabelButCanBeSelectedAndEdited) {
    BareForm om(ui::frmom_spec());
    QtWindowSystem windows(nullptr, [] {});
    auto view = windows.createView(om, nullptr);
    auto* text1 = qobject_cast<QLineEdit*>(dynamic_cast<QtFormView&>(*view).widget("Text1"));
    ASSERT_NE(text1, nullptr);
    EXPECT_FALSE(text1->hasFrame());
    EXPECT_FALSE(text1->isReadOnly());
    EXPECT_EQ(text1->palette().color(QPalette::Base), text1->palette().color(QPalette::Button));
}

TEST(QtLayout, PicturesTakeTheIconSizeTheirControlIsMadeFor) {
    // The status pictures are made for the 48 pixel icon, the About window's
    // picture for the standard 32 pixel one; neither is stretched.
    BareForm main(ui::frmmain_spec()), om(ui::frmom_spec());
    QtWindowSystem windows(nullptr, [] {});
    auto mv = windows.createView(main, nullptr);
    auto ov = windows.createView(om, mv.get());
    ov->setPicture("Image1", Picture::AppIcon);
    EXPECT_EQ(dynamic_cast<QtFormView&>(*ov).widget("Image1")->size(), QSize(32, 32));
    mv->setPicture("imgon", Picture::AppIcon);
    EXPECT_EQ(dynamic_cast<QtFormView&>(*mv).widget("imgon")->size(), QSize(48, 48));
}

TEST(QtMainWindow, TabCyclesOverTheEnabledControlsInBothStates) {
    MainRig rig;
    EXPECT_EQ(focus_name(), "cmdavsluta");
    EXPECT_EQ(tab_cycle(), (std::vector<std::string>{"cmdavsluta", "cmdstäng", "cmdaktivera", "txtintervall",
                                                     "txtupprepa", "cmdfil", "txtljud", "txttid", "cmdtestaljud",
                                                     "cmdtestafil", "txtfil", "cmdbläddrafil", "cmdom"}));
    rig.click("cmdaktivera");
    EXPECT_EQ(tab_cycle(), (std::vector<std::string>{"cmdavaktivera", "cmdom", "cmdavsluta", "cmdstäng"}));
    // Labels, frames and images never take the focus.
    for (const auto& c : ui::frmmain_spec().controls)
        if (c.kind == ui::ControlKind::Label || c.kind == ui::ControlKind::Frame || c.kind == ui::ControlKind::Image) {
            EXPECT_EQ(rig.w(std::string(c.name).c_str())->focusPolicy(), Qt::NoFocus) << c.name;
        }
}

TEST(QtMainWindow, TheStatusWordStartsInTheButtonTextColour) {
    // Under a theme whose button text differs from its window text, the
    // status word has one colour at start and after disarming.
    const QPalette saved = QApplication::palette();
    QPalette themed = saved;
    themed.setColor(QPalette::ButtonText, QColor(10, 20, 200));
    themed.setColor(QPalette::WindowText, QColor(200, 20, 10));
    QApplication::setPalette(themed);
    {
        MainRig rig;
        EXPECT_EQ(rig.w("lblaktiv")->palette().color(QPalette::WindowText), QColor(10, 20, 200));
    }
    QApplication::setPalette(saved);
}

TEST(QtMainWindow, ClicksArmAndDisarmWithTheirDisplay) {
    MainRig rig;
    auto* aktivera = qobject_cast<QPushButton*>(rig.w("cmdaktivera"));
    auto* avaktivera = qobject_cast<QPushButton*>(rig.w("cmdavaktivera"));
    auto* lblaktiv = rig.w("lblaktiv");
    const QColor buttonText = rig.win()->palette().color(QPalette::ButtonText);
    EXPECT_EQ(lblaktiv->palette().color(QPalette::WindowText), buttonText);
    EXPECT_FALSE(aktivera->autoDefault());
    EXPECT_TRUE(aktivera->font().bold());
    EXPECT_EQ(rig.tray.tooltip, "Alarm (ej aktiverad)");

    rig.click("cmdaktivera");
    EXPECT_EQ(rig.text("lblaktiv"), "Aktiverad");
    EXPECT_EQ(lblaktiv->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(aktivera->isEnabled());
    EXPECT_FALSE(aktivera->font().bold());
    EXPECT_TRUE(avaktivera->isEnabled());
    EXPECT_TRUE(avaktivera->font().bold());
    EXPECT_FALSE(rig.w("txttid")->isEnabled());
    EXPECT_TRUE(rig.w("imgon")->isVisible());
    EXPECT_FALSE(rig.w("imgoff")->isVisible());
    EXPECT_EQ(rig.w("imgon")->pos(), rig.w("imgoff")->pos());
    EXPECT_EQ(focus_name(), "cmdavaktivera");
    EXPECT_EQ(rig.tray.tooltip, "Alarm (aktiverad)");
    ASSERT_NE(rig.view().timer(), nullptr);
    EXPECT_TRUE(rig.view().timer()->isActive());
    EXPECT_EQ(rig.view().timer()->interval(), 35535);
    EXPECT_EQ(rig.view().timer()->timerType(), Qt::PreciseTimer);

    rig.click("cmdavaktivera");
    EXPECT_EQ(rig.text("lblaktiv"), "Ej aktiverad");
    EXPECT_EQ(lblaktiv->palette().color(QPalette::WindowText), buttonText);
    EXPECT_TRUE(aktivera->isEnabled());
    EXPECT_TRUE(aktivera->font().bold());
    EXPECT_FALSE(avaktivera->font().bold());
    EXPECT_TRUE(rig.w("txttid")->isEnabled());
    EXPECT_FALSE(rig.view().timer()->isActive());
    EXPECT_EQ(focus_name(), "cmdaktivera");
    EXPECT_EQ(rig.tray.tooltip, "Alarm (ej aktiverad)");
}

TEST(QtMainWindow, EnterPressesOnlyTheFocusedButton) {
    // No default button: Enter in a field and Esc anywhere do nothing; Enter
    // on a button presses it, as Space does.
    MainRig rig;
    auto key = [&](const char* focus, Qt::Key k) {
        rig.w(focus)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(rig.w(focus), k);
    };
    key("txttid", Qt::Key_Return);
    key("cmdaktivera", Qt::Key_Escape);
    EXPECT_EQ(rig.text("lblaktiv"), "Ej aktiverad");
    EXPECT_TRUE(rig.win()->isVisible());
    key("cmdaktivera", Qt::Key_Return);
    EXPECT_EQ(rig.text("lblaktiv"), "Aktiverad");
    EXPECT_EQ(focus_name(), "cmdavaktivera");
    key("cmdavaktivera", Qt::Key_Enter);  // the keypad's Enter
    EXPECT_EQ(rig.text("lblaktiv"), "Ej aktiverad");
}

TEST(QtMainWindow, TheTimerRingsAtTheInjectedClocksMinute) {
    MainRig rig;
    rig.clock.time = {9, 59};
    rig.click("cmdaktivera");
    QTimer* timer = rig.view().timer();
    timer->start(5);  // the real timer, sooner than 35.5 s
    QTest::qWait(50);
    EXPECT_EQ(rig.text("lblutfört"), "0");
    EXPECT_TRUE(rig.sound.played.empty());

    rig.clock.time = {10, 0};
    ASSERT_TRUE(wait_for([&] { return rig.text("lblutfört") == "1"; }));
    EXPECT_EQ(rig.text("lbltidnästa"), "10:01");
    ASSERT_EQ(rig.sound.played.size(), 1u);
    EXPECT_EQ(rig.sound.played[0], rig.dir.file("alarm.wav"));
    // The window hidden, it rings on.
    rig.view().hide();
    rig.clock.time = {10, 1};
    ASSERT_TRUE(wait_for([&] { return rig.text("lblutfört") == "2"; }));
}

TEST(QtMainWindow, CloseBoxHidesAVisibleWindowAndEndsTheProgramWhenHidden) {
    MainRig rig;
    rig.win()->close();
    EXPECT_FALSE(rig.win()->isVisible());
    EXPECT_EQ(rig.quits, 0);
    EXPECT_FALSE(rig.windows.ended());
    // A tray press brings it back.
    ASSERT_TRUE(rig.tray.MouseDown);
    rig.tray.MouseDown(2);
    EXPECT_TRUE(rig.win()->isVisible());
    rig.click("cmdstäng");
    EXPECT_FALSE(rig.win()->isVisible());
    EXPECT_EQ(rig.quits, 0);
    // A close request for the hidden window (the system's) is not refused.
    rig.win()->close();
    EXPECT_EQ(rig.quits, 1);
    EXPECT_FALSE(std::filesystem::exists(rig.dir.file("setup.ini")));
}

// Counts the timer events that reach a widget and the objects inside it.
class TimerEventCounter : public QObject {
public:
    explicit TimerEventCounter(QWidget* w) {
        w->installEventFilter(this);
        for (QObject* child : w->findChildren<QObject*>()) child->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer) ++count;
        return false;
    }
    int count = 0;
};

TEST(QtMainWindow, AHiddenWindowBlinksNoCaret) {
    MainRig rig;
    QWidget* tid = rig.w("txttid");
    tid->setFocus();
    ASSERT_EQ(focus_name(), "txttid");
    TimerEventCounter visible(tid);
    QTest::qWait(1300);
    ASSERT_GT(visible.count, 0);  // the caret blinks while the window is shown
    rig.click("cmdstäng");
    ASSERT_FALSE(rig.win()->isVisible());
    QTest::qWait(100);
    TimerEventCounter hidden(tid);
    QTest::qWait(1300);
    EXPECT_EQ(hidden.count, 0);
}

TEST(QtMainWindow, ProgramTextsStayWholeWhileTypingIsLimited) {
    MainRig rig;
    auto* tid = qobject_cast<QLineEdit*>(rig.w("txttid"));
    rig.view().setText("txttid", "12:34:56:78");
    EXPECT_EQ(rig.view().text("txttid"), "12:34:56:78");
    tid->setFocus();
    QTest::keyClick(tid, Qt::Key_End);
    QTest::keyClicks(tid, "9");
    EXPECT_EQ(tid->text(), "12:34:56:78");
    QTest::keyClick(tid, Qt::Key_Backspace);  // shortening is always allowed
    EXPECT_EQ(tid->text(), "12:34:56:7");

    rig.view().setText("txttid", "");
    QTest::keyClicks(tid, "07:305");
    EXPECT_EQ(tid->text(), "07:30");  // no sixth character
    tid->selectAll();
    for (const QChar ch : QString::fromUtf8("åäöÅÄÖ")) {  // characters, not bytes
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(tid, &press);
    }
    EXPECT_EQ(tid->text(), QString::fromUtf8("åäöÅÄ"));
    // A long path from the program stays whole too.
    const std::string path(300, 'x');
    rig.view().setText("txtljud", path);
    EXPECT_EQ(rig.view().text("txtljud"), path);
    // Too long for a box: held whole, the box shows whole characters of its
    // beginning. A malformed byte is one character, as everywhere.
    auto* ljud = qobject_cast<QLineEdit*>(rig.w("txtljud"));
    for (const std::string& unit : {std::string("\xC0\x80"), std::string("a😀")}) {
        std::string text;
        while (text.size() < 40000) text += unit;
        rig.view().setText("txtljud", text);
        EXPECT_TRUE(rig.view().text("txtljud") == text) << "not held whole: " << text.substr(0, 8);
        EXPECT_LE(ljud->text().size(), 32767);
        EXPECT_FALSE(ljud->text().back().isHighSurrogate());
    }
}

// Answers the next modal window from inside its own loop.
void when_modal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        ASSERT_TRUE(wait_for([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_TRUE(wait_for([modal] { return QApplication::activeWindow() == modal; }));
        act(modal);
    });
}

QListWidgetItem* item_named(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == text) return list->item(i);
    return nullptr;
}

void click_item(QListWidget* list, QListWidgetItem* item, bool twice = false) {
    ASSERT_NE(item, nullptr);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

struct BrowseRig : MainRig {
    ProgramFolder sounds;
    BrowseRig() {
        sounds.write("a.wav", test::tiny_wav());
        sounds.write("b.wav", test::tiny_wav());
        sounds.write("c.txt", "text");
        sounds.write(".dolt.wav", test::tiny_wav());
        sounds.write("B.WAV", test::tiny_wav());
        sounds.write("sub/d.wav", test::tiny_wav());
        spara_sökväg(dir.dir(), sounds.dir());
    }
};

TEST(QtBrowseDialog, OkHandsTheChosenPathToTheMainWindowAndRemembersTheFolder) {
    BrowseRig rig;
    std::vector<std::string> listed;
    bool prova = false;
    when_modal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Välj ljud"));
        auto* files = dialog->findChild<QListWidget*>("File1");
        auto* dirs = dialog->findChild<QListWidget*>("Dir1");
        for (int i = 0; i < files->count(); ++i) listed.push_back(files->item(i)->text().toStdString());
        EXPECT_EQ(focus_name(), "File1");
        click_item(files, item_named(files, "b.wav"));
        prova = dialog->findChild<QPushButton*>("cmdprova")->isEnabled();
        // Opening another folder afterwards keeps the chosen file.
        click_item(dirs, item_named(dirs, "sub"), true);
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    rig.click("cmdfil");
    EXPECT_EQ(listed, (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_TRUE(prova);
    EXPECT_EQ(rig.view().text("txtljud"), rig.sounds.file("b.wav"));
    EXPECT_EQ(test::read_bytes(rig.dir.file("path.ini")), rig.sounds.file("sub") + "\r\n");
}

TEST(QtBrowseDialog, FileModeListsEveryFileAndFillsTheFileField) {
    BrowseRig rig;
    std::vector<std::string> listed;
    when_modal([&](QWidget* dialog) {
        auto* files = dialog->findChild<QListWidget*>("File1");
        for (int i = 0; i < files->count(); ++i) listed.push_back(files->item(i)->text().toStdString());
        EXPECT_FALSE(dialog->findChild<QPushButton*>("cmdprova")->isEnabled());
        click_item(files, item_named(files, "c.txt"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    rig.click("cmdbläddrafil");
    EXPECT_EQ(listed, (std::vector<std::string>{"a.wav", "B.WAV", "b.wav", "c.txt"}));
    EXPECT_EQ(rig.view().text("txtfil"), rig.sounds.file("c.txt"));
}

TEST(QtBrowseDialog, AvbrytAndTheCloseBoxChangeNothing) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Avbryt");
        BrowseRig rig;
        const std::string before = test::read_bytes(rig.dir.file("path.ini"));
        const std::string ljud = rig.view().text("txtljud");
        when_modal([&](QWidget* dialog) {
            auto* files = dialog->findChild<QListWidget*>("File1");
            auto* dirs = dialog->findChild<QListWidget*>("Dir1");
            click_item(files, item_named(files, "a.wav"));
            click_item(dirs, item_named(dirs, "sub"), true);
            // Escape closes nothing: there is no cancel button.
            QTest::keyClick(dialog, Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
            if (closeBox)
                dialog->close();
            else
                QTest::mouseClick(dialog->findChild<QPushButton*>("cmdavbryt"), Qt::LeftButton);
        });
        rig.click("cmdfil");
        EXPECT_EQ(rig.view().text("txtljud"), ljud);
        EXPECT_EQ(test::read_bytes(rig.dir.file("path.ini")), before);
    }
}

struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<QString> buttons;
};

// A desktop style that puts pictures on dialog buttons, as several do.
class PicturesOnButtons : public QProxyStyle {
public:
    PicturesOnButtons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

TEST(QtMessages, WarningAndQuestionBoxes) {
    BareForm form(ui::frmmain_spec());
    QtWindowSystem windows(nullptr, [] {});
    QApplication::setStyle(new PicturesOnButtons);
    auto view = windows.createView(form, nullptr);
    view->show();

    BoxSeen seen;
    when_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seen = {box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons.push_back(b->text().remove('&'));
            EXPECT_TRUE(b->icon().isNull()) << "a picture on the button " << b->text().toStdString();
        }
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(view->messageBox("Den angivna filen finns inte!", ui::MessageKind::Warning), ui::MessageAnswer::Ok);
    EXPECT_EQ(seen.title, "Ringvaka");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, std::vector<QString>{"OK"});

    for (const auto press : {QMessageBox::Yes, QMessageBox::No}) {
        when_modal([&, press](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            seen = {box->windowTitle(), box->text(), box->icon(), {}};
            for (QAbstractButton* b : box->buttons()) EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString();
            box->button(press)->click();
        });
        const auto answer = view->messageBox("Om du avslutar programmet kommer alarmet att avaktiveras.\r\nVill du avsluta nu?",
                                             ui::MessageKind::Question);
        EXPECT_EQ(answer, press == QMessageBox::Yes ? ui::MessageAnswer::Yes : ui::MessageAnswer::No);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.text.split('\n'),
                  QStringList({"Om du avslutar programmet kommer alarmet att avaktiveras.", "Vill du avsluta nu?"}));
    }
    QtWindowSystem again(nullptr, [] {});  // puts the program's own style back
}

TEST(QtMessages, StandardButtonsSpeakSwedishUnderASwedishLocale) {
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    ASSERT_TRUE(qt::install_translations(*qApp));
    BareForm form(ui::frmmain_spec());
    QtWindowSystem windows(nullptr, [] {});
    auto view = windows.createView(form, nullptr);
    std::vector<QString> buttons;
    when_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text().remove('&'));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(view->messageBox("Vill du avsluta nu?", ui::MessageKind::Question), ui::MessageAnswer::No);
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<QString>{"Ja", "Nej"}));
}

}  // namespace
}  // namespace ringvaka
