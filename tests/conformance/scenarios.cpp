// The window-level scenarios, written once and run against each backend
// through its driver: the layout of all three windows, the focus order in
// both display states, Enter and Esc, the typing limit, the close box and
// "Stäng", arming, a ring and disarming by button presses, the message boxes
// and the exit question, the browse dialog in both modes with OK and "Avbryt"
// and the remembered folder, and the About window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conformance/driver.h"
#include "storage/settings.h"

namespace ringvaka::conformance {
namespace {

using ui::MessageAnswer;
using ui::MessageKind;
using Names = std::vector<std::string>;

const ui::ControlSpec& row(const ui::FormSpec& spec, std::string_view name) {
    for (const auto& c : spec.controls)
        if (c.name == name) return c;
    ADD_FAILURE() << "no control " << name << " in " << spec.name;
    return spec.controls.front();
}

// The program sets a field's text, as the settings files and the browse
// dialog do.
void set_by_program(Driver& d, std::string_view control, const std::string& text) {
    d.main().view().setText(control, text);
}

class Conformance : public ::testing::Test {
protected:
    // The program started with a sound beside it, so "Aktivera" arms.
    void start() {
        d->folder().write("alarm.wav", test::tiny_wav());
        d->start();
    }
    std::string mainText(std::string_view control) { return d->text(Window::Main, control); }
    // Presses Tab from the focus until it comes round again.
    Names tab_cycle(Window w) {
        Names seen{d->focused(w)};
        for (int i = 0; i < 40; ++i) {
            d->key(w, Key::Tab);
            if (d->focused(w) == seen.front()) break;
            seen.push_back(d->focused(w));
        }
        return seen;
    }
    StoredFields stored() {
        StoredFields f{"", "", "", ""};
        läs_inställningar(d->folder().dir(), f);
        return f;
    }

    std::unique_ptr<Driver> d = make_driver();
};

// Twips to pixels at 96 dpi.
int px(int twips) { return (twips * 2 + 15) / 30; }

// Where a control of a loaded window sits: its table's place in pixels, a
// control in a frame placed from the frame's corner; a picture is not
// stretched but shown at the icon size its box is made for (48 pixels for a
// box of 720 twips or more each way, else the standard 32).
Rect expected_place(const ui::FormSpec& spec, const ui::ControlSpec& c) {
    Rect r{px(c.left), px(c.top), px(c.width), px(c.height)};
    if (!c.parent.empty()) {
        const auto& frame = row(spec, c.parent);
        r.left += px(frame.left);
        r.top += px(frame.top);
    }
    if (c.kind == ui::ControlKind::Image) r.width = r.height = std::min(c.width, c.height) >= 720 ? 48 : 32;
    return r;
}

void check_layout(Driver& d, Window w) {
    const ui::FormSpec& spec = spec_of(w);
    SCOPED_TRACE(std::string(spec.name));
    EXPECT_EQ(d.caption(w), spec.caption);
    EXPECT_EQ(d.clientArea(w), (Rect{0, 0, px(spec.clientWidth), px(spec.clientHeight)}));
    for (const auto& c : spec.controls) {
        SCOPED_TRACE(std::string(c.name));
        Rect expected = expected_place(spec, c);
        if (c.name == "imgon") expected.left = expected_place(spec, row(spec, "imgoff")).left;  // moved at load
        const Rect r = d.geometry(w, c.name);
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        EXPECT_EQ(r.width, expected.width);
        EXPECT_EQ(r.height, expected.height);
        EXPECT_EQ(d.shown(w, c.name), c.visible);
        EXPECT_EQ(d.enabled(w, c.name), c.enabled);
    }
}

TEST_F(Conformance, EveryControlOfTheThreeWindowsSitsWhereItsTableSays) {
    start();
    if (d->dpi() != 96) GTEST_SKIP() << "the screen is at " << d->dpi() << " dpi; the layout is checked at 96";
    check_layout(*d, Window::Main);
    for (const auto& [w, button] : {std::pair{Window::Browse, "cmdfil"}, std::pair{Window::About, "cmdom"}}) {
        bool seen = false;
        d->whenModal(w, [&, w = w] {
            seen = true;
            check_layout(*d, w);
            d->closeBox(w);
            return true;
        });
        d->click(Window::Main, button);
        EXPECT_TRUE(seen) << button;
    }
}

TEST_F(Conformance, TabCyclesOverTheEnabledControlsInBothStates) {
    start();
    EXPECT_EQ(d->focused(Window::Main), "cmdavsluta");
    EXPECT_EQ(tab_cycle(Window::Main), (Names{"cmdavsluta", "cmdstäng", "cmdaktivera", "txtintervall", "txtupprepa",
                                              "cmdfil", "txtljud", "txttid", "cmdtestaljud", "cmdtestafil", "txtfil",
                                              "cmdbläddrafil", "cmdom"}));
    d->click(Window::Main, "cmdaktivera");
    EXPECT_EQ(d->focused(Window::Main), "cmdavaktivera");
    EXPECT_EQ(tab_cycle(Window::Main), (Names{"cmdavaktivera", "cmdom", "cmdavsluta", "cmdstäng"}));
    d->click(Window::Main, "cmdavaktivera");
    EXPECT_EQ(d->focused(Window::Main), "cmdaktivera");
}

TEST_F(Conformance, TheDialogsTakeTheFocusInTheirTabOrder) {
    start();
    struct Case {
        Window window;
        const char* button;
        Names cycle;
    };
    const Case cases[] = {
        {Window::Browse, "cmdfil", {"File1", "Drive1", "Dir1", "cmdok", "cmdprova", "cmdavbryt"}},
        // File mode: "Prova ljud" is disabled and skipped.
        {Window::Browse, "cmdbläddrafil", {"File1", "Drive1", "Dir1", "cmdok", "cmdavbryt"}},
        {Window::About, "cmdom", {"cmdok", "Text1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Names cycle;
        d->whenModal(c.window, [&] {
            cycle = tab_cycle(c.window);
            d->closeBox(c.window);
            return true;
        });
        d->click(Window::Main, c.button);
        EXPECT_EQ(cycle, c.cycle);
    }
}

TEST_F(Conformance, EnterPressesOnlyTheFocusedButtonAndEscNothing) {
    start();
    auto key = [&](std::string_view focus, Key k) {
        d->focus(Window::Main, focus);
        d->key(Window::Main, k);
    };
    key("txttid", Key::Enter);
    key("cmdaktivera", Key::Escape);
    EXPECT_EQ(mainText("lblaktiv"), "Ej aktiverad");
    EXPECT_TRUE(d->visible(Window::Main));
    key("cmdaktivera", Key::Enter);
    EXPECT_EQ(mainText("lblaktiv"), "Aktiverad");
    EXPECT_EQ(d->focused(Window::Main), "cmdavaktivera");
    d->key(Window::Main, Key::KeypadEnter);
    EXPECT_EQ(mainText("lblaktiv"), "Ej aktiverad");

    // In the dialogs too: Esc closes nothing, Enter presses the focused OK.
    for (const auto& [w, button] : {std::pair{Window::Browse, "cmdfil"}, std::pair{Window::About, "cmdom"}}) {
        SCOPED_TRACE(button);
        bool stayed = false;
        d->whenModal(w, [&, w = w] {
            d->key(w, Key::Escape);
            stayed = d->visible(w);
            d->focus(w, "cmdok");
            d->key(w, Key::Enter);
            return true;
        });
        d->click(Window::Main, button);
        EXPECT_TRUE(stayed);
        EXPECT_FALSE(d->visible(w));
    }
}

// Every command of every window can be reached with Tab and given with Space,
// without a mouse.
TEST_F(Conformance, EveryCommandIsReachedWithTabAndGivenWithSpace) {
    start();
    // Tabs from the focus to the control; false when it never comes.
    auto tab_to = [&](Window w, std::string_view control) {
        for (int i = 0; i < 40 && d->focused(w) != control; ++i) d->key(w, Key::Tab);
        return d->focused(w) == control;
    };
    auto space_on = [&](Window w, std::string_view control) {
        ASSERT_TRUE(tab_to(w, control)) << control << " cannot be reached with Tab";
        d->key(w, Key::Space);
    };
    // Each button of a dialog is reached, and Space on the last one closes it.
    // Which control has the focus once a modal window has closed is the
    // window manager's to say (offscreen there is none): the scenario puts it
    // back on the button that opened the window, as a desktop does.
    auto dialog = [&](Window w, std::string_view opener, std::vector<std::string_view> buttons) {
        SCOPED_TRACE(std::string(opener));
        bool reached = true;
        d->whenModal(w, [&, w] {
            for (std::string_view b : buttons) reached = tab_to(w, b) && reached;
            d->key(w, Key::Space);
            return true;
        });
        space_on(Window::Main, opener);
        EXPECT_TRUE(reached);
        EXPECT_FALSE(d->visible(w));
        d->focus(Window::Main, opener);
    };

    space_on(Window::Main, "cmdaktivera");
    EXPECT_EQ(mainText("lblaktiv"), "Aktiverad");
    space_on(Window::Main, "cmdavaktivera");
    EXPECT_EQ(mainText("lblaktiv"), "Ej aktiverad");

    space_on(Window::Main, "cmdtestaljud");
    EXPECT_EQ(d->sound().played, Names{d->folder().file("alarm.wav")});
    SeenMessage seen;
    d->answerMessage(MessageAnswer::Ok, seen);
    space_on(Window::Main, "cmdtestafil");  // no file chosen: a warning
    EXPECT_TRUE(seen.shown);
    d->focus(Window::Main, "cmdtestafil");

    dialog(Window::Browse, "cmdfil", {"cmdok", "cmdprova", "cmdavbryt"});
    dialog(Window::Browse, "cmdbläddrafil", {"cmdok", "cmdavbryt"});
    dialog(Window::About, "cmdom", {"cmdok"});

    space_on(Window::Main, "cmdstäng");
    EXPECT_FALSE(d->visible(Window::Main));
    d->pressTray(1);
    ASSERT_TRUE(d->visible(Window::Main));
    d->focus(Window::Main, "cmdstäng");
    space_on(Window::Main, "cmdavsluta");
    EXPECT_EQ(d->ended(), 1);
}

TEST_F(Conformance, TypingIsLimitedButProgramTextsStayWhole) {
    start();
    set_by_program(*d, "txttid", "12:34:56:78");
    EXPECT_EQ(mainText("txttid"), "12:34:56:78");
    d->type(Window::Main, "txttid", "9");
    EXPECT_EQ(mainText("txttid"), "12:34:56:78");
    d->key(Window::Main, Key::Backspace);  // shortening is always allowed
    EXPECT_EQ(mainText("txttid"), "12:34:56:7");

    set_by_program(*d, "txttid", "");
    d->type(Window::Main, "txttid", "07:305");
    EXPECT_EQ(mainText("txttid"), "07:30");  // no sixth character
    set_by_program(*d, "txttid", "");
    d->type(Window::Main, "txttid", "åäöÅÄÖ");
    EXPECT_EQ(mainText("txttid"), "åäöÅÄ");  // characters, not bytes

    const std::string path(300, 'x');
    set_by_program(*d, "txtljud", path);
    EXPECT_EQ(mainText("txtljud"), path);
}

// A call a window cannot carry out fails with the program's own number, the
// same on every backend, which is what "Ett fel uppstod: " would show.
TEST_F(Conformance, ACallAWindowCannotCarryOutFailsWithTheProgramsNumber) {
    start();
    ui::FormView& view = d->main().view();
    const auto number = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const Failure& f) {
            return f.number;
        }
        return 0;
    };
    EXPECT_EQ(number([&] { view.setText("txtnosuch", "x"); }), errors::kNoSuchControl);
    EXPECT_EQ(number([&] { view.setListPath("txtljud", "/"); }), errors::kWrongKind);
    EXPECT_EQ(number([&] { (void)view.pattern("cmdaktivera"); }), errors::kWrongKind);
}

TEST_F(Conformance, ArmRingAndDisarmByButtonPresses) {
    start();
    const std::string toOpen = d->folder().write("open me.txt", "a document");
    set_by_program(*d, "txtfil", toOpen);
    set_by_program(*d, "txttid", " 7:30");
    set_by_program(*d, "txtupprepa", "2");
    set_by_program(*d, "txtintervall", "5");
    EXPECT_EQ(d->trayTooltip(), "Alarm (ej aktiverad)");
    d->click(Window::Main, "cmdaktivera");

    const Names settings{"txttid", "txtljud", "txtupprepa", "txtintervall", "txtfil",
                         "cmdfil", "cmdtestaljud", "cmdbläddrafil", "cmdtestafil"};
    EXPECT_EQ(mainText("lblaktiv"), "Aktiverad");
    EXPECT_EQ(mainText("txttid"), " 7:30");
    EXPECT_EQ(mainText("lbltidnästa"), " 7:30");
    EXPECT_EQ(mainText("lblutfört"), "0");
    EXPECT_EQ(d->timerInterval(), 35535);
    for (const auto& c : settings) EXPECT_FALSE(d->enabled(Window::Main, c)) << c;
    EXPECT_FALSE(d->enabled(Window::Main, "cmdaktivera"));
    EXPECT_TRUE(d->enabled(Window::Main, "cmdavaktivera"));
    EXPECT_TRUE(d->shown(Window::Main, "imgon"));
    EXPECT_FALSE(d->shown(Window::Main, "imgoff"));
    EXPECT_EQ(d->focused(Window::Main), "cmdavaktivera");
    EXPECT_EQ(d->trayTooltip(), "Alarm (aktiverad)");

    d->click(Window::Main, "cmdaktivera");  // disabled: nothing happens
    EXPECT_EQ(mainText("lblutfört"), "0");

    d->clock().time = {7, 29};
    d->tick();
    EXPECT_TRUE(d->sound().played.empty());
    d->clock().time = {7, 30};
    d->tick();
    EXPECT_EQ(d->launcher().opened, Names{toOpen});
    EXPECT_EQ(d->sound().played, Names{d->folder().file("alarm.wav")});
    EXPECT_EQ(mainText("lbltidnästa"), "07:35");
    EXPECT_EQ(mainText("lblutfört"), "1");

    d->click(Window::Main, "cmdavaktivera");
    EXPECT_EQ(mainText("lblaktiv"), "Ej aktiverad");
    EXPECT_EQ(mainText("lbltidnästa"), "--:--");
    EXPECT_EQ(mainText("lblutfört"), "1");
    EXPECT_EQ(d->timerInterval(), 0);
    for (const auto& c : settings) EXPECT_TRUE(d->enabled(Window::Main, c)) << c;
    EXPECT_TRUE(d->enabled(Window::Main, "cmdaktivera"));
    EXPECT_FALSE(d->enabled(Window::Main, "cmdavaktivera"));
    EXPECT_FALSE(d->shown(Window::Main, "imgon"));
    EXPECT_TRUE(d->shown(Window::Main, "imgoff"));
    EXPECT_EQ(d->focused(Window::Main), "cmdaktivera");
    EXPECT_EQ(d->trayTooltip(), "Alarm (ej aktiverad)");
    d->tick();  // a stopped timer rings no more
    EXPECT_EQ(d->sound().played.size(), 1u);
}

TEST_F(Conformance, TheCloseBoxAndStängHideAndOnlyTheSystemsCloseEnds) {
    start();
    d->click(Window::Main, "cmdaktivera");
    d->closeBox(Window::Main);
    EXPECT_FALSE(d->visible(Window::Main));
    EXPECT_EQ(d->ended(), 0);

    // A right-button press on the tray icon brings it back, still armed.
    d->pressTray(2);
    EXPECT_TRUE(d->visible(Window::Main));
    EXPECT_EQ(mainText("lblaktiv"), "Aktiverad");

    d->click(Window::Main, "cmdstäng");
    EXPECT_FALSE(d->visible(Window::Main));
    EXPECT_EQ(d->ended(), 0);
    // Hidden, it rings on.
    d->clock().time = {10, 0};
    d->tick();
    EXPECT_EQ(mainText("lblutfört"), "1");

    // A close request for the hidden window (the system's) is not refused,
    // and nothing is written.
    d->closeBox(Window::Main);
    EXPECT_EQ(d->ended(), 1);
    EXPECT_FALSE(d->folder().exists("setup.ini"));
}

TEST_F(Conformance, MessageBoxesAndTheExitQuestion) {
    const Names question{"Om du avslutar programmet kommer alarmet att avaktiveras.", "Vill du avsluta nu?"};
    struct Case {
        const char* name;
        bool arm;
        std::function<void(Driver&)> press;
        MessageAnswer answer;
        std::optional<Names> lines;  // none: no box
        int ended;
    };
    const Case cases[] = {
        {"Testa fil without a file", false, [](Driver& d) { d.click(Window::Main, "cmdtestafil"); },
         MessageAnswer::Ok, Names{"Du har inte angett någon fil eller program att köra!"}, 0},
        {"Aktivera without a sound", false,
         [](Driver& d) {
             set_by_program(d, "txtljud", "");
             d.click(Window::Main, "cmdaktivera");
         },
         MessageAnswer::Ok, Names{"Du måste välja en ljudfil att spela upp!"}, 0},
        {"Avsluta while idle", false, [](Driver& d) { d.click(Window::Main, "cmdavsluta"); }, MessageAnswer::Ok,
         std::nullopt, 1},
        {"Avsluta while armed, No", true, [](Driver& d) { d.click(Window::Main, "cmdavsluta"); },
         MessageAnswer::No, question, 0},
        {"Avsluta while armed, Yes", true, [](Driver& d) { d.click(Window::Main, "cmdavsluta"); },
         MessageAnswer::Yes, question, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d = make_driver();
        start();
        set_by_program(*d, "txttid", "08:15");
        set_by_program(*d, "txtupprepa", "3");
        if (c.arm) d->click(Window::Main, "cmdaktivera");
        SeenMessage seen;
        d->answerMessage(c.answer, seen);
        c.press(*d);
        EXPECT_EQ(seen.shown, c.lines.has_value());
        if (c.lines) {
            const bool isQuestion = c.answer != MessageAnswer::Ok;
            EXPECT_EQ(seen.title, "Ringvaka");
            EXPECT_EQ(seen.lines, *c.lines);
            EXPECT_EQ(seen.kind, isQuestion ? MessageKind::Question : MessageKind::Warning);
            auto buttons = seen.buttons;
            std::sort(buttons.begin(), buttons.end());
            EXPECT_EQ(buttons, isQuestion ? (std::vector<MessageAnswer>{MessageAnswer::Yes, MessageAnswer::No})
                                          : std::vector<MessageAnswer>{MessageAnswer::Ok});
            EXPECT_TRUE(seen.ownedByMain);
        }
        EXPECT_EQ(d->ended(), c.ended);
        if (std::string(c.name).rfind("Avsluta", 0) == 0) {
            // setup.ini is written first, whatever the answer.
            const StoredFields f = stored();
            EXPECT_EQ(f.ljud, d->folder().file("alarm.wav"));
            EXPECT_EQ(f.tid, "08:15");
            EXPECT_EQ(f.upprepa, "3");
            EXPECT_EQ(f.intervall, "1");
        }
        if (c.arm && c.ended == 0) {
            EXPECT_EQ(mainText("lblaktiv"), "Aktiverad");
            EXPECT_EQ(d->trayTooltip(), "Alarm (aktiverad)");
            EXPECT_TRUE(d->visible(Window::Main));
        }
    }
}

// A remembered folder of sounds, a document and a subfolder.
class ConformanceBrowse : public Conformance {
protected:
    void SetUp() override {
        d->folder().write("sounds/a.wav", test::tiny_wav());
        d->folder().write("sounds/b.wav", test::tiny_wav());
        d->folder().write("sounds/C.WAV", test::tiny_wav());  // as sounds copied from Windows often are
        d->folder().write("sounds/notes.txt", "text");
        d->folder().write("sounds/README", "text");
        d->folder().write("sounds/sub/deep.txt", "text");
        sounds = d->folder().file("sounds");
        ASSERT_TRUE(spara_sökväg(d->folder().dir(), sounds));
        start();
    }
    std::optional<std::string> remembered() { return läs_sökväg(d->folder().dir()); }
    std::string sounds;
};

TEST_F(ConformanceBrowse, SoundModeOkHandsTheChosenPathOverAndRemembersTheOpenedFolder) {
    Names listed, inSub;
    bool prova = false;
    d->whenModal(Window::Browse, [&] {
        EXPECT_EQ(d->caption(Window::Browse), "Välj ljud");
        EXPECT_EQ(d->focused(Window::Browse), "File1");
        prova = d->enabled(Window::Browse, "cmdprova");
        listed = d->files();
        d->click(Window::Browse, "cmdprova");  // nothing chosen: plays nothing
        d->chooseFile("b.wav");
        d->click(Window::Browse, "cmdprova");
        // Opening another folder keeps the chosen file.
        d->openFolder("sub");
        inSub = d->files();
        d->click(Window::Browse, "cmdok");
        return true;
    });
    d->click(Window::Main, "cmdfil");
    EXPECT_TRUE(prova);
    EXPECT_EQ(listed, (Names{"a.wav", "b.wav", "C.WAV"}));  // letter case aside
    EXPECT_EQ(inSub, Names{});
    EXPECT_EQ(d->sound().played, Names{d->folder().file("sounds/b.wav")});
    EXPECT_FALSE(d->visible(Window::Browse));
    EXPECT_EQ(mainText("txtljud"), d->folder().file("sounds/b.wav"));
    EXPECT_EQ(remembered(), d->folder().file("sounds/sub"));
}

TEST_F(ConformanceBrowse, FileModeListsEveryFileAndFillsTheFileFieldAndTheNextOpeningIsInSoundMode) {
    const std::string ljud = mainText("txtljud");
    Names listed, inSub;
    bool prova = true;
    d->whenModal(Window::Browse, [&] {
        EXPECT_EQ(d->caption(Window::Browse), "Välj ljud");
        prova = d->enabled(Window::Browse, "cmdprova");
        listed = d->files();
        d->chooseFile("notes.txt");
        d->openFolder("sub");
        inSub = d->files();
        d->click(Window::Browse, "cmdok");
        return true;
    });
    d->click(Window::Main, "cmdbläddrafil");
    EXPECT_FALSE(prova);
    EXPECT_EQ(listed, (Names{"a.wav", "b.wav", "C.WAV", "notes.txt", "README"}));  // a name without a dot too
    EXPECT_EQ(inSub, Names{"deep.txt"});
    EXPECT_EQ(mainText("txtfil"), d->folder().file("sounds/notes.txt"));
    EXPECT_EQ(mainText("txtljud"), ljud);
    EXPECT_EQ(remembered(), d->folder().file("sounds/sub"));

    d->whenModal(Window::Browse, [&] {
        prova = d->enabled(Window::Browse, "cmdprova");
        listed = d->files();
        d->click(Window::Browse, "cmdok");  // nothing chosen: an empty path
        return true;
    });
    d->click(Window::Main, "cmdfil");
    EXPECT_TRUE(prova);
    EXPECT_EQ(listed, Names{});  // the remembered folder holds no sound
    EXPECT_EQ(mainText("txtljud"), "");
    EXPECT_EQ(mainText("txtfil"), d->folder().file("sounds/notes.txt"));
}

TEST_F(ConformanceBrowse, AvbrytAndTheCloseBoxChangeNothing) {
    set_by_program(*d, "txtljud", "kept.wav");
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Avbryt");
        d->whenModal(Window::Browse, [&] {
            d->chooseFile("a.wav");
            d->openFolder("sub");
            if (closeBox)
                d->closeBox(Window::Browse);
            else
                d->click(Window::Browse, "cmdavbryt");
            return true;
        });
        d->click(Window::Main, "cmdfil");
        EXPECT_FALSE(d->visible(Window::Browse));
        EXPECT_EQ(mainText("txtljud"), "kept.wav");
        EXPECT_EQ(mainText("txtfil"), "");
        EXPECT_EQ(remembered(), sounds);
    }
}

TEST_F(Conformance, AboutShowsTheVersionForgetsEditsAndTheTimerRingsOnWhileItIsOpen) {
    start();
    const std::string address(row(ui::frmom_spec(), "Text1").caption);
    d->whenModal(Window::About, [&] {
        EXPECT_EQ(d->caption(Window::About), "Om...");
        EXPECT_EQ(d->text(Window::About, "lblversion"), "Version: 2.0");
        EXPECT_EQ(d->text(Window::About, "Text1"), address);
        EXPECT_EQ(d->focused(Window::About), "cmdok");
        d->type(Window::About, "Text1", " edited");
        EXPECT_EQ(d->text(Window::About, "Text1"), address + " edited");
        d->click(Window::About, "cmdok");
        return true;
    });
    d->click(Window::Main, "cmdom");
    EXPECT_FALSE(d->visible(Window::About));

    // Opened again over an armed alarm that is due: the edit is gone, and a
    // ring plays and counts while the window is open.
    set_by_program(*d, "txttid", "07:30");
    d->click(Window::Main, "cmdaktivera");
    d->clock().time = {7, 30};
    d->hurryTimer();
    std::string again;
    d->whenModal(Window::About, [&] {
        again = d->text(Window::About, "Text1");
        if (mainText("lblutfört") != "1") return false;  // waits for the ring
        d->click(Window::About, "cmdok");
        return true;
    });
    d->click(Window::Main, "cmdom");
    d->restoreTimer();
    EXPECT_EQ(again, address);
    EXPECT_EQ(d->sound().played, Names{d->folder().file("alarm.wav")});
    EXPECT_EQ(mainText("lbltidnästa"), "07:31");
    EXPECT_EQ(mainText("lblaktiv"), "Aktiverad");
}

}  // namespace
}  // namespace ringvaka::conformance
