// The browse dialog and the About window, opened from the main window.
#include <gtest/gtest.h>

#include "support/fake_windows.h"
#include "storage/settings.h"
#include "ui/frmbladdra.h"
#include "ui/frmom.h"
#include "ui/module1.h"

namespace ringvaka::ui {
namespace {

using namespace fake;
using Lines = std::vector<std::string>;

// The Rig base is built before the member main, so Module1 gets an env that already exists, and
// main goes away before the Rig it uses. Each test therefore starts with a main form of its own.
// v() returns a reference to that window's recorded state, which lets a test preset a field as
// well as read it.
struct Started : Rig {
    std::unique_ptr<frmmain> main = Module1(env);
    ViewState& v() { return windows.last("frmmain"); }
};

TEST(Browse, FileModeThenSoundMode) {
    Started s;
    const std::string start = s.windows.startFolder, ljud = under(root(), "Ljud");
    // The flags start as the opposite of what is expected and the patterns start empty, so a
    // script that never runs fails the checks below instead of passing by accident.
    std::string pattern1, pattern2;
    bool prova1 = true, prova2 = false;

    // File mode: all files, no "Prova ljud"; OK fills in txtfil.
    s.windows.modalScripts["frmbläddra"].push_back([&](FakeView& d) {
        pattern1 = d.pattern(frmbläddra::File1);
        prova1 = d.isEnabled(frmbläddra::cmdprova);
        d.userClick(frmbläddra::cmdprova);  // disabled in a real window; plays nothing without a choice anyway
        d.userSelect("prog.exe");
        d.userClick(frmbläddra::cmdok);
    });
    // The script queued above runs inside this click, while the dialog is modal. The variables it
    // captures by reference are filled when click returns.
    s.main->click(frmmain::cmdbläddrafil);
    EXPECT_EQ(pattern1, "*.*");
    EXPECT_FALSE(prova1);
    EXPECT_EQ(s.v().at(frmmain::txtfil).text, under(start, "prog.exe"));
    EXPECT_EQ(s.v().at(frmmain::txtljud).text, "");
    // OK saves the folder as well as handing over the file. The second half depends on this saved
    // value, because both openings share one settings directory.
    EXPECT_EQ(läs_sökväg(s.dir.dir()), start);
    EXPECT_TRUE(s.windows.last("frmbläddra").destroyed);

    // Sound mode: the design state again; the remembered folder is back; a
    // file chosen before opening another folder is what OK delivers, and the
    // newly opened folder is what it remembers.
    std::string openedOn;
    // The order of steps matters. ring.wav is chosen while the list shows start and the folder
    // changes only afterwards, so the delivered path and the remembered folder must differ.
    s.windows.modalScripts["frmbläddra"].push_back([&](FakeView& d) {
        pattern2 = d.pattern(frmbläddra::File1);
        prova2 = d.isEnabled(frmbläddra::cmdprova);
        openedOn = d.listPath(frmbläddra::File1);
        d.userSelect("ring.wav");
        d.userClick(frmbläddra::cmdprova);
        d.userOpenFolder(ljud);
        d.userClick(frmbläddra::cmdok);
    });
    // The mark cuts off the log of the first opening. The front entry being createView then shows
    // that the second opening builds a new window instead of showing the old one again.
    auto m = s.log.mark();
    s.main->click(frmmain::cmdfil);
    EXPECT_EQ(pattern2, "*.wav");
    EXPECT_TRUE(prova2);
    EXPECT_EQ(openedOn, start);
    EXPECT_TRUE(s.log.contains("sound.play(" + under(start, "ring.wav") + ")"));
    EXPECT_EQ(s.v().at(frmmain::txtljud).text, under(start, "ring.wav"));
    // The file chosen in the first half is still there: each browse button writes to its own text
    // field.
    EXPECT_EQ(s.v().at(frmmain::txtfil).text, under(start, "prog.exe"));
    EXPECT_EQ(läs_sökväg(s.dir.dir()), ljud);
    EXPECT_EQ(s.log.since(m).front(), "windows.createView(frmbläddra, owner frmmain)");
}

TEST(Browse, AvbrytAndCloseBoxWriteNothing) {
    // With viaButton false the script returns without pressing anything, which stands for the
    // close box. Each pass builds a new Started, so nothing saved in one can reach the other.
    for (bool viaButton : {true, false}) {
        SCOPED_TRACE(viaButton ? "Avbryt" : "close box");
        Started s;
        // A text is put in first so that a field left alone can be told from one that was emptied.
        // The script also selects ny.wav, so there is a choice that a cancelled dialog must drop.
        s.v().at(frmmain::txtljud).text = "gammal.wav";
        s.windows.modalScripts["frmbläddra"].push_back([&](FakeView& d) {
            d.userSelect("ny.wav");
            if (viaButton) d.userClick(frmbläddra::cmdavbryt);
        });
        s.main->click(frmmain::cmdfil);
        EXPECT_EQ(s.v().at(frmmain::txtljud).text, "gammal.wav");
        EXPECT_EQ(s.v().at(frmmain::txtfil).text, "");
        // No value at all is expected, not an empty string: cancelling must not create a
        // remembered folder.
        EXPECT_FALSE(läs_sökväg(s.dir.dir()).has_value());
        EXPECT_TRUE(s.windows.last("frmbläddra").destroyed);
    }
}

TEST(Browse, OkWithoutAChoiceEmptiesTheFieldAndRemembersTheFolder) {
    Started s;
    // The old text makes the emptying visible. Unlike Avbryt, OK without a selection overwrites
    // the field with an empty string and still saves the folder on show.
    s.v().at(frmmain::txtljud).text = "gammal.wav";
    s.windows.modalScripts["frmbläddra"].push_back([](FakeView& d) { d.userClick(frmbläddra::cmdok); });
    s.main->click(frmmain::cmdfil);
    EXPECT_EQ(s.v().at(frmmain::txtljud).text, "");
    EXPECT_EQ(läs_sökväg(s.dir.dir()), s.windows.startFolder);
}

TEST(Browse, ChosenPathHasOneSeparator) {
    struct Case {
        std::string folder, expected;
    };
    // root() already ends in a separator, so the name is appended directly. The Ljud folder does
    // not, so one has to be inserted. Joining both the same way would give either a doubled or a
    // lacking separator.
    const Case cases[] = {
        {root(), root() + "a.wav"},
        {under(root(), "Ljud"), under(root(), "Ljud") + sep() + "a.wav"},
        {otherDrive(), under(otherDrive(), "a.wav")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Started s;
        // The dialog is built directly with the main view as owner and is never shown modally, so
        // the test can drive its lists without a script. Load comes first because it sets the
        // lists' starting folder.
        frmbläddra dialog(s.env, s.main->view());
        dialog.Load();
        auto& d = static_cast<FakeView&>(dialog.view());
        d.userOpenFolder(c.folder);  // File1 follows the folder list
        d.userSelect("a.wav");
        // The full path of the choice is kept in lblljud, a label that is hidden by design, so it
        // can be read as soon as a file is selected.
        EXPECT_EQ(d.text(frmbläddra::lblljud), c.expected);
    }
}

TEST(Browse, LoadReturnsToTheRememberedFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> pathIni;
        std::string dir, file, drive;  // where the lists end
    };
    const std::string start = under(root(), "start"), ljud = under(root(), "Ljud"),
                      musik = under(otherDrive(), "Musik");
    const Case cases[] = {
        {"no path.ini", {}, start, start, driveLabel(root())},
        {"a folder", ljud, ljud, ljud, driveLabel(root())},
        {"a drive's root", root(), root(), root(), driveLabel(root())},
        {"a folder on another drive", musik, musik, musik, driveLabel(otherDrive())},
        {"a removed folder", under(root(), "borta"), start, start, driveLabel(root())},
        {"an empty path.ini", std::string(), start, start, driveLabel(root())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        // A missing path.ini and an empty one are separate cases: the first writes nothing, the
        // second saves an empty string. Both end on start.
        if (c.pathIni) {
            ASSERT_TRUE(spara_sökväg(s.dir.dir(), *c.pathIni));
        }
        auto m = s.log.mark();
        frmbläddra dialog(s.env, s.main->view());
        dialog.Load();
        Lines got = s.log.since(m);
        // This has to be an ASSERT, since got[1] would read past the end of a shorter log.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[1], "frmbläddra.setWindowIcon(AppIcon)");
        ViewState& d = s.windows.last("frmbläddra");
        EXPECT_EQ(d.at(frmbläddra::Dir1).listPath, c.dir);
        EXPECT_EQ(d.at(frmbläddra::File1).listPath, c.file);
        EXPECT_EQ(d.at(frmbläddra::Drive1).listPath, c.drive);
        if (c.pathIni) {
            // The log holds the path asked for, while listPath above holds where the list ended
            // up. For the removed folder, the last call still names borta although File1 stays on
            // start.
            EXPECT_EQ(got.back(), "frmbläddra.setListPath(File1, " + *c.pathIni + ")");
        }
    }
}

TEST(Browse, ListsSetInOrderFolderDriveFile) {
    Started s;
    const std::string musik = under(otherDrive(), "Musik");
    ASSERT_TRUE(spara_sökväg(s.dir.dir(), musik));
    auto m = s.log.mark();
    frmbläddra dialog(s.env, s.main->view());
    dialog.Load();
    // One call sets off others. Setting Drive1 makes its handler point Dir1 at the bare drive
    // label, and exactly one File1 call follows, carrying the full remembered folder. The whole
    // log is compared, so an extra, absent or swapped call fails.
    const Lines expected{
        "windows.createView(frmbläddra, owner frmmain)",
        "frmbläddra.setWindowIcon(AppIcon)",
        "frmbläddra.setListPath(Dir1, " + musik + ")",
        "frmbläddra.setListPath(File1, " + musik + ")",    // Dir1_Change
        "frmbläddra.setListPath(Drive1, " + musik + ")",
        "frmbläddra.setListPath(Dir1, " + driveLabel(otherDrive()) + ")",  // Drive1_Change: the drive's folder
        "frmbläddra.setListPath(File1, " + musik + ")",
    };
    EXPECT_EQ(s.log.since(m), expected);
}

TEST(About, ShowsTheVersionAndClosesWithOk) {
    struct Case {
        int major, minor;
        const char* text;
    };
    // The two rows show that a zero minor number is still printed and that two-digit numbers are
    // neither cut nor padded.
    for (const Case& c : {Case{2, 0, "Version: 2.0"}, Case{10, 12, "Version: 10.12"}}) {
        SCOPED_TRACE(c.text);
        Started s;
        // The version is changed after the main form exists, so the About window must take it from
        // env when it opens.
        s.env.versionMajor = c.major;
        s.env.versionMinor = c.minor;
        std::string shown;
        s.windows.modalScripts["frmom"].push_back([&](FakeView& om) {
            shown = om.text(frmom::lblversion);
            om.userType(frmom::Text1, "ändrad");
            om.userClick(frmom::cmdok);
        });
        auto m = s.log.mark();
        s.main->click(frmmain::cmdom);
        EXPECT_EQ(shown, c.text);
        // Icon, picture and text are set before showModal, so the window is complete when it
        // appears. No entry stands between showModal and close, so typing in Text1 causes no
        // logged call.
        const Lines expected{
            "windows.createView(frmom, owner frmmain)",
            "frmom.setWindowIcon(AppIcon)",
            "frmom.setPicture(Image1, AppIcon)",
            std::string("frmom.setText(lblversion, ") + c.text + ")",
            "frmom.showModal()",
            "frmom.close()",
            "frmom.destroyed",
        };
        EXPECT_EQ(s.log.since(m), expected);
    }
}

// The main window's timer goes on while the About window is open.
TEST(About, ArmedAlarmRingsWhileOpen) {
    Started s;
    const std::string ljud = under(root(), "ring.wav");
    s.files[ljud] = {FileAnswer::Found, 0};
    s.v().at(frmmain::txtljud).text = ljud;
    s.main->click(frmmain::cmdaktivera);
    // Nobody types an alarm time here: txttid starts as "10:00" in the control table. The clock is
    // moved to that time only after arming.
    s.clock.time = {10, 0};
    s.windows.modalScripts["frmom"].push_back([&](FakeView& om) {
        // The tick is raised by hand from inside the modal script, so it reaches the main form
        // before About closes. The counter must then read 1, one completed ring.
        s.main->timer();
        om.userClick(frmom::cmdok);
    });
    s.main->click(frmmain::cmdom);
    EXPECT_TRUE(s.log.contains("sound.play(" + ljud + ")"));
    EXPECT_EQ(s.v().at(frmmain::lblutfört).text, "1");
}

}  // namespace
}  // namespace ringvaka::ui
