// The main window: start, the two display switches, the failure report, the
// tick, the exit, the close rule and the tray press.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/fake_windows.h"
#include "ui/module1.h"

namespace ringvaka::ui {
namespace {

using namespace fake;
using Lines = std::vector<std::string>;

// A started program whose sound file is present.
struct Started : Rig {
    // Destroyed before the Rig base, so the fakes it was built on still exist while it goes;
    // TrayPress.UnwiredWhenTheWindowIsGone leans on this order.
    std::unique_ptr<frmmain> main;
    std::string sound = under(root(), "ring.wav");
    Started() {
        files[sound] = {FileAnswer::Found, 0};
        // The start finds no setup.ini here, which leaves the sound field empty, and arming
        // refuses an empty one. So the field is filled afterwards through the view. That call is
        // logged too, which is why the tests take their mark after construction.
        main = Module1(env);
        main->view().setText(frmmain::txtljud, sound);
    }
    // Gives the fake's own record of the window. Assigning to a text in it stands for typing: no
    // view call is made, so the program learns of it when it next reads the field.
    ViewState& v() { return windows.last("frmmain"); }
    std::string txt(ControlId c) { return v().at(c).text; }
};

TEST(Start, LoadsHiddenThenShows) {
    Rig rig;
    rig.dir.write("setup.ini", "a.wav\r\n10:00:00\r\n5\r\n2\r\n");
    auto main = Module1(rig.env);
    // The log is compared whole and in order: labels and tray are set up first, then the texts
    // from setup.ini go in line by line (sound, time, repeats, interval), and the window is shown
    // last. The icon is merely scheduled here.
    const Lines expected{
        "windows.initCommonControls()",
        "windows.createView(frmmain, owner none)",
        "frmmain.setText(lblutfört, 0)",
        "frmmain.setLeft(imgon, 2520)",
        "tray.ToolTipText(Alarm (ej aktiverad))",
        "tray.IconPicture(AppIcon)",
        "windows.afterFirstDrawing(1000 ms)",
        "frmmain.setText(txtljud, a.wav)",
        // A program-set text is handed over whole, longer than the field's limit.
        "frmmain.setText(txttid, 10:00:00)",
        "frmmain.setText(txtupprepa, 5)",
        "frmmain.setText(txtintervall, 2)",
        "frmmain.show()",
    };
    EXPECT_EQ(rig.log.lines, expected);
    EXPECT_TRUE(rig.windows.last("frmmain").visible);
    // None of the four lines of setup.ini belongs to this field, so it starts empty.
    EXPECT_EQ(rig.windows.last("frmmain").at(frmmain::txtfil).text, "");
    // The icon goes into the tray once the window has been drawn, with the
    // text and picture it has by then.
    const size_t mark = rig.log.mark();
    rig.windows.drawn();
    EXPECT_EQ(rig.log.since(mark), Lines{"tray.ShowIcon()"});
}

// Other tests build on these defaults: a Started program rings first at 10:00, up to 20 times, 1
// minute apart.
TEST(Start, WithoutSetupIniKeepsTheDesignTexts) {
    Rig rig;
    auto main = Module1(rig.env);
    ViewState& v = rig.windows.last("frmmain");
    EXPECT_EQ(v.at(frmmain::txtljud).text, "");
    EXPECT_EQ(v.at(frmmain::txttid).text, "10:00");
    EXPECT_EQ(v.at(frmmain::txtupprepa).text, "20");
    EXPECT_EQ(v.at(frmmain::txtintervall).text, "1");
}

// A tray that cannot be set up does not keep the program from starting, and
// an icon that cannot be put into the tray after the first drawing goes
// unreported, as every failed step of the load sequence.
TEST(Start, FailingTrayStillShowsTheWindow) {
    // Each round has two faults: the tooltip, which fails during the load, and one of the two
    // places where the icon can fail, either when it is put into the tray or when that step is
    // scheduled.
    for (const char* failing : {"tray.ShowIcon", "windows.afterFirstDrawing"}) {
        SCOPED_TRACE(failing);
        Rig rig;
        rig.log.faults["tray.ToolTipText"] = throwsFailure(424);
        rig.log.faults[failing] = throwsOther();
        auto main = Module1(rig.env);
        // The call right after the failed tooltip and the last of the four field texts are both in
        // the log, so a failing step costs no more than itself.
        EXPECT_TRUE(rig.log.contains("tray.IconPicture(AppIcon)"));
        EXPECT_TRUE(rig.log.contains("frmmain.setText(txtintervall, 1)"));
        EXPECT_TRUE(rig.windows.last("frmmain").visible);
        // In the ShowIcon round the fault strikes here, after Module1 has returned, and must not
        // come out of the drawing callback.
        EXPECT_NO_THROW(rig.windows.drawn());
        for (const auto& line : rig.log.lines) EXPECT_EQ(line.find("messageBox"), std::string::npos) << line;
    }
}

// The complete log of a successful arming, in order. The status label comes before the focus and
// tray calls, so a failure in one of those leaves "Aktiverad" on show. The focus moves after
// cmdavaktivera has been enabled and cmdaktivera disabled.
const Lines kToArmed{
    "frmmain.setText(txttid, 07:30)",
    "frmmain.setText(lbltidnästa, 07:30)",
    "frmmain.setText(lblutfört, 0)",
    "frmmain.setTimerInterval(35535)",
    "frmmain.setText(lblaktiv, Aktiverad)",
    "frmmain.setColour(lblaktiv, rgb(0,128,0))",
    "frmmain.setVisible(imgon, true)",
    "frmmain.setVisible(imgoff, false)",
    "frmmain.setBold(cmdaktivera, false)",
    "frmmain.setBold(cmdavaktivera, true)",
    "frmmain.setEnabled(cmdaktivera, false)",
    "frmmain.setEnabled(cmdavaktivera, true)",
    "frmmain.setEnabled(txttid, false)",
    "frmmain.setEnabled(txtljud, false)",
    "frmmain.setEnabled(txtupprepa, false)",
    "frmmain.setEnabled(txtintervall, false)",
    "frmmain.setEnabled(cmdfil, false)",
    "frmmain.setEnabled(cmdtestaljud, false)",
    "frmmain.setEnabled(cmdbläddrafil, false)",
    "frmmain.setEnabled(txtfil, false)",
    "frmmain.setEnabled(cmdtestafil, false)",
    "frmmain.setFocus(cmdavaktivera)",
    "tray.ToolTipText(Alarm (aktiverad))",
    "tray.IconPicture(AppIcon)",
};

// The complete log of a disarming. The timer stops first. There is no line for lblutfört, because
// the number of rings done is left standing until the next arming sets it to 0.
const Lines kToIdle{
    "frmmain.setTimerInterval(0)",
    "frmmain.setText(lblaktiv, Ej aktiverad)",
    "frmmain.setColour(lblaktiv, buttonText)",
    "frmmain.setVisible(imgon, false)",
    "frmmain.setVisible(imgoff, true)",
    "frmmain.setText(lbltidnästa, --:--)",
    "frmmain.setBold(cmdaktivera, true)",
    "frmmain.setBold(cmdavaktivera, false)",
    "frmmain.setEnabled(cmdaktivera, true)",
    "frmmain.setEnabled(cmdavaktivera, false)",
    "frmmain.setEnabled(txttid, true)",
    "frmmain.setEnabled(txtljud, true)",
    "frmmain.setEnabled(txtupprepa, true)",
    "frmmain.setEnabled(txtintervall, true)",
    "frmmain.setEnabled(cmdfil, true)",
    "frmmain.setEnabled(cmdtestaljud, true)",
    "frmmain.setEnabled(cmdbläddrafil, true)",
    "frmmain.setEnabled(txtfil, true)",
    "frmmain.setEnabled(cmdtestafil, true)",
    "frmmain.setFocus(cmdaktivera)",
    "tray.ToolTipText(Alarm (ej aktiverad))",
    "tray.IconPicture(AppIcon)",
};

TEST(DisplaySwitch, ArmThenDisarmStepByStep) {
    Started s;
    s.v().at(frmmain::txttid).text = "07.30";  // typed; arming normalises it
    auto m = s.log.mark();
    s.main->click(frmmain::cmdaktivera);
    EXPECT_EQ(s.log.since(m), kToArmed);
    // Engine and window are checked separately because they can disagree, as
    // Exit.DecidesByTheStatusLabel shows.
    EXPECT_TRUE(s.main->engine().schedule().aktiv);

    m = s.log.mark();
    s.main->click(frmmain::cmdavaktivera);
    EXPECT_EQ(s.log.since(m), kToIdle);
    EXPECT_FALSE(s.main->engine().schedule().aktiv);
    EXPECT_EQ(s.txt(frmmain::lblutfört), "0");  // the count stays on show
}

TEST(DisplaySwitch, RefusalShowsOnlyTheWarning) {
    // A null ljud keeps the sound file from Started, so that the refusal comes from the time
    // alone; an empty string really empties the field.
    struct Case {
        const char* ljud;
        const char* tid;
        const char* warning;
    };
    // "borta.wav" has no entry among the fake's files. "9:30" has four characters where "10:00"
    // has five, and gets the warning for a short time; "24:00" has the right length but no such
    // hour, and gets the other one.
    const Case cases[] = {
        {"", "10:00", kIngenLjudfil},
        {"borta.wav", "10:00", kFelLjudsökväg},
        {nullptr, "9:30", kTidKort},
        {nullptr, "24:00", kTidFel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        Started s;
        if (c.ljud) s.v().at(frmmain::txtljud).text = c.ljud;
        s.v().at(frmmain::txttid).text = c.tid;
        auto m = s.log.mark();
        s.main->click(frmmain::cmdaktivera);
        // A log of exactly one line means the checks come before the first change to the window.
        // The lines below confirm it: label, typed time, timer and button are as they were.
        EXPECT_EQ(s.log.since(m), Lines{std::string("frmmain.messageBox(Warning, ") + c.warning + ")"});
        EXPECT_EQ(s.txt(frmmain::lblaktiv), "Ej aktiverad");
        EXPECT_EQ(s.txt(frmmain::txttid), c.tid);
        EXPECT_EQ(s.v().timerInterval, 0);
        EXPECT_TRUE(s.v().at(frmmain::cmdaktivera).enabled);
    }
}

TEST(FailureReport, EndsTheHandlerWithTheNumber) {
    struct Case {
        const char* name;
        std::function<void(Started&)> arrange;
        const char* box;
        const char* lastStepBeforeBox;  // nullptr: nothing but the box
    };
    // The box shows the failure's own number with its sign, such as 123 or -5. A failure that
    // carries none is shown as -1. FileAnswer::Failed differs from a missing file, which gets a
    // plain warning without a number.
    const Case cases[] = {
        {"presence test of the sound fails",
         [](Started& s) { s.files[s.sound] = {FileAnswer::Failed, 123}; }, "Ett fel uppstod: 123", nullptr},
        {"negative platform number",
         [](Started& s) { s.files[s.sound] = {FileAnswer::Failed, -5}; }, "Ett fel uppstod: -5", nullptr},
        {"tray component fails while arming",
         [](Started& s) { s.log.faults["tray.ToolTipText"] = throwsFailure(424); }, "Ett fel uppstod: 424",
         "tray.ToolTipText(Alarm (aktiverad))"},
        {"view fails with no number of its own",
         [](Started& s) { s.log.faults["frmmain.setFocus"] = throwsOther(); }, "Ett fel uppstod: -1",
         "frmmain.setFocus(cmdavaktivera)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        // The fault is set after the start, since loading also calls tray.ToolTipText and would
        // meet it first.
        c.arrange(s);
        auto m = s.log.mark();
        s.main->click(frmmain::cmdaktivera);
        Lines got = s.log.since(m);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), std::string("frmmain.messageBox(Warning, ") + c.box + ")");
        // The fake logs a call before its fault strikes, so the failing call itself is the entry
        // just before the box. That also proves the handler stopped there: after a failed setFocus
        // no tray call follows.
        if (c.lastStepBeforeBox) {
            // With fewer than two entries the unsigned size() - 2 below would wrap round, so the
            // test must stop here.
            ASSERT_GE(got.size(), 2u);
            EXPECT_EQ(got[got.size() - 2], c.lastStepBeforeBox);
            EXPECT_EQ(s.txt(frmmain::lblaktiv), "Aktiverad");  // what was done stays done
        } else {
            EXPECT_EQ(got.size(), 1u);
            EXPECT_EQ(s.txt(frmmain::lblaktiv), "Ej aktiverad");
        }
    }
}

TEST(FailureReport, DisarmToo) {
    Started s;
    s.main->click(frmmain::cmdaktivera);
    // Set after arming, which calls IconPicture as well. In a disarming it is the last call, so
    // the label has already changed back when it fails.
    s.log.faults["tray.IconPicture"] = throwsFailure(7);
    auto m = s.log.mark();
    s.main->click(frmmain::cmdavaktivera);
    Lines got = s.log.since(m);
    EXPECT_EQ(got.back(), "frmmain.messageBox(Warning, Ett fel uppstod: 7)");
    EXPECT_EQ(s.txt(frmmain::lblaktiv), "Ej aktiverad");
}

TEST(Tick, RingsOpenFileBeforeSoundAndCounts) {
    Started s;
    const std::string prog = under(root(), "väckning.exe");
    s.files[prog] = {FileAnswer::Found, 0};
    s.v().at(frmmain::txtfil).text = prog;
    s.main->click(frmmain::cmdaktivera);  // 10:00, 20 rings, 1 minute apart

    s.clock.time = {9, 59};
    auto m = s.log.mark();
    s.main->timer();
    // A tick before the set time leaves no trace in window, launcher or sound.
    EXPECT_TRUE(s.log.since(m).empty());

    s.clock.time = {10, 0};
    m = s.log.mark();
    s.main->timer();
    // The order matters when a step fails: the file is opened, the next time (10:00 + 1 minute =
    // 10:01) is shown, the sound plays, and the ring is counted after that.
    EXPECT_EQ(s.log.since(m), (Lines{"launcher.open(" + prog + ")", "frmmain.setText(lbltidnästa, 10:01)",
                                     "sound.play(" + s.sound + ")", "frmmain.setText(lblutfört, 1)"}));

    s.clock.time = {10, 1};
    m = s.log.mark();
    s.main->timer();  // later rings open nothing
    EXPECT_EQ(s.log.since(m), (Lines{"frmmain.setText(lbltidnästa, 10:02)", "sound.play(" + s.sound + ")",
                                     "frmmain.setText(lblutfört, 2)"}));
}

// Unlike a button press, a failing tick shows no box. The sound fails after the file was opened
// and the next time moved on to 10:01, so those two stay done, while the count, which comes after
// the sound, remains 0.
TEST(Tick, FailureEndsTheTickSilently) {
    Started s;
    const std::string prog = under(root(), "x.exe");
    s.files[prog] = {FileAnswer::Found, 0};
    s.v().at(frmmain::txtfil).text = prog;
    s.main->click(frmmain::cmdaktivera);
    s.log.faults["sound.play"] = throwsFailure(5);
    s.clock.time = {10, 0};
    auto m = s.log.mark();
    s.main->timer();
    EXPECT_EQ(s.log.since(m), (Lines{"launcher.open(" + prog + ")", "frmmain.setText(lbltidnästa, 10:01)",
                                     "sound.play(" + s.sound + ")"}));
    EXPECT_EQ(s.txt(frmmain::lblutfört), "0");
}

TEST(Exit, WritesSetupIniThenAsksOnlyWhenArmed) {
    struct Case {
        bool armed;
        // Empty for the idle case, where no question is expected and so no answer is queued.
        std::optional<MessageAnswer> answer;
        bool ends;
    };
    const Case cases[] = {{true, MessageAnswer::Yes, true}, {true, MessageAnswer::No, false}, {false, {}, true}};
    for (const Case& c : cases) {
        // An armed case must have an answer, because it is dereferenced here without a check.
        SCOPED_TRACE(c.armed ? (*c.answer == MessageAnswer::Yes ? "armed, Yes" : "armed, No") : "idle");
        Started s;
        s.v().at(frmmain::txtupprepa).text = "3";
        if (c.armed) s.main->click(frmmain::cmdaktivera);
        if (c.answer) s.windows.answers.push_back(*c.answer);
        std::optional<std::string> atQuestion;
        // Runs while the question is up and reads setup.ini at that moment, which tells a file
        // written before the question from one written after the answer.
        s.windows.onMessageBox = [&](const std::string&, MessageKind) {
            atQuestion = s.dir.read("setup.ini").value_or("");
        };
        auto m = s.log.mark();
        s.main->click(frmmain::cmdavsluta);

        // The same four lines in the same order as at the start, each ended by CRLF. The 3 was
        // typed over the default 20, so this also shows that the field's present text is stored.
        // It is expected after a No as well.
        const std::string stored = s.sound + "\r\n10:00\r\n3\r\n1\r\n";
        EXPECT_EQ(s.dir.read("setup.ini").value_or(""), stored);
        Lines expected;
        if (c.armed) {
            expected.push_back(
                "frmmain.messageBox(Question, Om du avslutar programmet kommer alarmet att avaktiveras.\r\n"
                "Vill du avsluta nu?)");
            EXPECT_EQ(atQuestion, stored);  // already written when asked
        }
        if (c.ends) expected.push_back("windows.endProgram()");
        EXPECT_EQ(s.log.since(m), expected);
        // After a No the alarm goes on: label, tooltip and timer interval are those that arming
        // set.
        if (c.armed && !c.ends) {
            EXPECT_EQ(s.txt(frmmain::lblaktiv), "Aktiverad");
            EXPECT_EQ(s.tray.tooltip, "Alarm (aktiverad)");
            EXPECT_EQ(s.v().timerInterval, 35535);
        }
    }
}

// The question depends on what the status label reads, not on the engine: an
// arming that failed before the label changed ends without a question.
TEST(Exit, DecidesByTheStatusLabel) {
    Started s;
    // The key is the full call with its arguments, so setting the same label to another text does
    // not fail.
    s.log.faults["frmmain.setText(lblaktiv, Aktiverad)"] = throwsFailure(9);
    s.main->click(frmmain::cmdaktivera);
    // These two set the scene: engine armed, label idle. Without that disagreement the rest would
    // prove nothing, hence ASSERT.
    ASSERT_TRUE(s.main->engine().schedule().aktiv);
    ASSERT_EQ(s.txt(frmmain::lblaktiv), "Ej aktiverad");
    auto m = s.log.mark();
    s.main->click(frmmain::cmdavsluta);
    EXPECT_EQ(s.log.since(m), Lines{"windows.endProgram()"});
}

TEST(Exit, UnwritableSetupIniStillEnds) {
    Started s;
    s.dir.mkdir("setup.ini");  // a folder in the way
    s.main->click(frmmain::cmdavsluta);
    EXPECT_TRUE(s.windows.ended);
}

TEST(CloseRule, HidesMinimisesOrLetsClose) {
    struct Case {
        const char* name;
        bool visible, tray;
        bool cancel;
        const char* call;  // nullptr: nothing
    };
    const Case cases[] = {
        {"visible", true, true, true, "frmmain.hide()"},
        {"visible without a notification area", true, false, true, "frmmain.minimise()"},
        {"hidden", false, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        // Set after the start, so the rule has to ask for the notification area at the moment of
        // closing.
        s.tray.hasTray = c.tray;
        s.v().visible = c.visible;
        // The caller's flag: true on return keeps the window from closing. The hidden case expects
        // it to stay false with no call made, so the close goes through.
        bool cancel = false;
        auto m = s.log.mark();
        s.main->unload(cancel);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(s.log.since(m), c.call ? Lines{c.call} : Lines{});
    }
}

TEST(CloseRule, StängHidesAndTheAlarmCarriesOn) {
    Started s;
    s.main->click(frmmain::cmdaktivera);
    auto m = s.log.mark();
    s.main->click(frmmain::cmdstäng);
    // No timer, label or tray call accompanies the hiding, so the alarm is still armed and the
    // tick at 10:00 rings and counts.
    EXPECT_EQ(s.log.since(m), Lines{"frmmain.hide()"});
    s.clock.time = {10, 0};
    s.main->timer();
    EXPECT_EQ(s.txt(frmmain::lblutfört), "1");
}

TEST(TrayPress, AnyButtonShowsAndActivates) {
    for (int button : {1, 2, 4}) {
        SCOPED_TRACE(button);
        Started s;
        // Hidden first, so that the visible flag checked at the end is the work of the press.
        s.main->click(frmmain::cmdstäng);
        auto m = s.log.mark();
        // Calling an empty handler would throw, so a missing one ends the test here.
        ASSERT_TRUE(s.tray.MouseDown);
        s.tray.MouseDown(button);
        EXPECT_EQ(s.log.since(m), (Lines{"frmmain.show()", "frmmain.activate()"}));
        EXPECT_TRUE(s.v().visible);
    }
}

TEST(TrayPress, UnwiredWhenTheWindowIsGone) {
    Started s;
    // The tray outlives the window object. If its handler stayed set, a later press would call
    // into a destroyed object.
    s.main.reset();
    EXPECT_FALSE(s.tray.MouseDown);
}

TEST(TestButtons, SoundAndFile) {
    struct Case {
        ControlId button;
        std::string field;
        std::optional<FileAnswer> answer;
        std::string expected;
    };
    const std::string f = under(root(), "a.txt");
    // The sound button does nothing on an empty field, while the file button warns. For the file
    // button a failed presence test counts as a missing file and its number 3 is not shown, unlike
    // arming, which reports the number.
    const Case cases[] = {
        {frmmain::cmdtestaljud, "", {}, ""},
        {frmmain::cmdtestaljud, f, {}, "sound.play(" + f + ")"},
        {frmmain::cmdtestafil, "", {}, "frmmain.messageBox(Warning, Du har inte angett någon fil eller program att köra!)"},
        {frmmain::cmdtestafil, f, FileAnswer{FileAnswer::NotFound, 0}, "frmmain.messageBox(Warning, Den angivna filen finns inte!)"},
        {frmmain::cmdtestafil, f, FileAnswer{FileAnswer::Failed, 3}, "frmmain.messageBox(Warning, Den angivna filen finns inte!)"},
        {frmmain::cmdtestafil, f, FileAnswer{FileAnswer::Found, 0}, "launcher.open(" + f + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button.name()) + " [" + c.field + "]");
        Started s;
        s.v().at(c.button == frmmain::cmdtestaljud ? frmmain::txtljud : frmmain::txtfil).text = c.field;
        if (c.answer) s.files[f] = *c.answer;
        auto m = s.log.mark();
        s.main->click(c.button);
        // An empty expected text stands for no call at all, not for an empty log line.
        EXPECT_EQ(s.log.since(m), c.expected.empty() ? Lines{} : Lines{c.expected});
    }
}

}  // namespace
}  // namespace ringvaka::ui
