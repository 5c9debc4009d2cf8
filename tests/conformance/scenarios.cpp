// The window-level scenarios, written once and run against each backend
// through its driver: the layout and placement of all three windows, the
// focus order in both display states, Enter and Esc, the typing limit, the
// screen-reader names and indents of the browse lists, the close box and
// "Stäng", arming, a ring and disarming by button presses, the message boxes
// and the exit question, the browse dialog in both modes with OK and "Avbryt"
// and the remembered folder, and the About window.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conformance/driver.h"
#include "storage/settings.h"
#include "support/bare_form.h"
#include "support/programming_errors.h"
#include "ui/frmbladdra.h"
#include "ui/frmom.h"

namespace ringvaka::conformance {
namespace {

using ui::MessageAnswer;
using ui::MessageKind;
using Names = std::vector<std::string>;
using ui::frmbläddra;
using ui::frmmain;
using ui::frmom;

// The program sets a field's text, as the settings files and the browse
// dialog do.
void set_by_program(Driver& d, ui::ControlId control, const std::string& text) {
    d.main().view().setText(control, text);
}

class Conformance : public ::testing::Test {
protected:
    // The program started with a sound beside it, so "Aktivera" arms.
    void start() {
        d->folder().write("alarm.wav", test::tiny_wav());
        d->start();
    }
    std::string mainText(ui::ControlId control) { return d->text(Window::Main, control); }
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
        const auto& frame = *spec.parent(c);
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
        const ui::ControlId id = spec.idOf(c);
        if (id == ui::frmmain::imgon) expected.left = expected_place(spec, spec.at(ui::frmmain::imgoff)).left;  // moved at load
        const Rect r = d.geometry(w, id);
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        EXPECT_EQ(r.width, expected.width);
        EXPECT_EQ(r.height, expected.height);
        EXPECT_EQ(d.shown(w, id), c.visible);
        EXPECT_EQ(d.enabled(w, id), c.enabled);
    }
}

TEST_F(Conformance, EveryControlOfTheThreeWindowsSitsWhereItsTableSays) {
    start();
    if (d->dpi() != 96) GTEST_SKIP() << "the screen is at " << d->dpi() << " dpi; the layout is checked at 96";
    check_layout(*d, Window::Main);
    for (const auto& [w, button] : {std::pair{Window::Browse, frmmain::cmdfil}, std::pair{Window::About, frmmain::cmdom}}) {
        bool seen = false;
        d->whenModal(w, [&, w = w] {
            seen = true;
            check_layout(*d, w);
            d->closeBox(w);
            return true;
        });
        d->click(Window::Main, button);
        EXPECT_TRUE(seen) << button.name();
    }
}

// What a window shows when it opens: every label, button and text box has
// the text of its table, but for what loading sets.
void check_texts(Driver& d, Window w, const std::map<std::string_view, std::string>& loaded) {
    const ui::FormSpec& spec = spec_of(w);
    SCOPED_TRACE(std::string(spec.name));
    for (const auto& c : spec.controls) {
        using K = ui::ControlKind;
        if (c.kind != K::Label && c.kind != K::Button && c.kind != K::TextBox) continue;
        SCOPED_TRACE(std::string(c.name));
        const auto it = loaded.find(c.name);
        EXPECT_EQ(d.text(w, spec.idOf(c)), it == loaded.end() ? std::string(c.caption) : it->second);
    }
}

TEST_F(Conformance, TheWindowsOpenWithTheTextsOfTheirTables) {
    start();
    check_texts(*d, Window::Main, {{"txtljud", d->folder().file("alarm.wav")}, {"lblutfört", "0"}});
    EXPECT_EQ(d->trayTooltip(), "Alarm (ej aktiverad)");
    struct Dialog {
        Window window;
        ui::ControlId button;
        std::map<std::string_view, std::string> loaded;
    };
    const Dialog dialogs[] = {{Window::Browse, frmmain::cmdfil, {}},
                              {Window::About, frmmain::cmdom, {{"lblversion", "Version: 2.0"}}}};
    for (const auto& [w, button, loaded] : dialogs) {
        bool seen = false;
        d->whenModal(w, [&, w = w] {
            seen = true;
            check_texts(*d, w, loaded);
            d->closeBox(w);
            return true;
        });
        d->click(Window::Main, button);
        EXPECT_TRUE(seen) << button.name();
    }
}

// The tray icon comes after the main window's first drawing, not before the
// window is shown: putting it there waits for the tray host.
TEST_F(Conformance, TheTrayIconComesOnceTheWindowHasBeenDrawn) {
    start();
    const Driver::TrayArrival icon = d->trayArrival();
    ASSERT_TRUE(icon.came);
    EXPECT_TRUE(icon.mainWindowDrawn);
    EXPECT_EQ(d->trayTooltip(), "Alarm (ej aktiverad)");
}

TEST_F(Conformance, TabCyclesOverTheEnabledControlsInBothStates) {
    start();
    EXPECT_EQ(d->focused(Window::Main), "cmdavsluta");
    EXPECT_EQ(tab_cycle(Window::Main), (Names{"cmdavsluta", "cmdstäng", "cmdaktivera", "txtintervall", "txtupprepa",
                                              "cmdfil", "txtljud", "txttid", "cmdtestaljud", "cmdtestafil", "txtfil",
                                              "cmdbläddrafil", "cmdom"}));
    d->click(Window::Main, frmmain::cmdaktivera);
    EXPECT_EQ(d->focused(Window::Main), "cmdavaktivera");
    EXPECT_EQ(tab_cycle(Window::Main), (Names{"cmdavaktivera", "cmdom", "cmdavsluta", "cmdstäng"}));
    d->click(Window::Main, frmmain::cmdavaktivera);
    EXPECT_EQ(d->focused(Window::Main), "cmdaktivera");
}

TEST_F(Conformance, TheDialogsTakeTheFocusInTheirTabOrder) {
    start();
    struct Case {
        Window window;
        ui::ControlId button;
        Names cycle;
    };
    const Case cases[] = {
        {Window::Browse, frmmain::cmdfil, {"File1", "Drive1", "Dir1", "cmdok", "cmdprova", "cmdavbryt"}},
        // File mode: "Prova ljud" is disabled and skipped.
        {Window::Browse, frmmain::cmdbläddrafil, {"File1", "Drive1", "Dir1", "cmdok", "cmdavbryt"}},
        {Window::About, frmmain::cmdom, {"cmdok", "Text1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button.name()));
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
    auto key = [&](ui::ControlId focus, Key k) {
        d->focus(Window::Main, focus);
        d->key(Window::Main, k);
    };
    key(frmmain::txttid, Key::Enter);
    key(frmmain::cmdaktivera, Key::Escape);
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Ej aktiverad");
    EXPECT_TRUE(d->visible(Window::Main));
    key(frmmain::cmdaktivera, Key::Enter);
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Aktiverad");
    EXPECT_EQ(d->focused(Window::Main), "cmdavaktivera");
    d->key(Window::Main, Key::KeypadEnter);
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Ej aktiverad");

    // In the dialogs too: Esc closes nothing, Enter presses the focused OK.
    for (const auto& [w, button] : {std::pair{Window::Browse, frmmain::cmdfil}, std::pair{Window::About, frmmain::cmdom}}) {
        SCOPED_TRACE(std::string(button.name()));
        bool stayed = false;
        d->whenModal(w, [&, w = w] {
            d->key(w, Key::Escape);
            stayed = d->visible(w);
            d->focus(w, w == Window::Browse ? frmbläddra::cmdok : frmom::cmdok);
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
    auto tab_to = [&](Window w, ui::ControlId control) {
        for (int i = 0; i < 40 && d->focused(w) != control.name(); ++i) d->key(w, Key::Tab);
        return d->focused(w) == control.name();
    };
    auto space_on = [&](Window w, ui::ControlId control) {
        ASSERT_TRUE(tab_to(w, control)) << control.name() << " cannot be reached with Tab";
        d->key(w, Key::Space);
    };
    // Each button of a dialog is reached, and Space on the last one closes it.
    // Which control has the focus once a modal window has closed is the
    // window manager's to say (offscreen there is none): the scenario puts it
    // back on the button that opened the window, as a desktop does.
    auto dialog = [&](Window w, ui::ControlId opener, std::vector<ui::ControlId> buttons) {
        SCOPED_TRACE(std::string(opener.name()));
        bool reached = true;
        d->whenModal(w, [&, w] {
            for (ui::ControlId b : buttons) reached = tab_to(w, b) && reached;
            d->key(w, Key::Space);
            return true;
        });
        space_on(Window::Main, opener);
        EXPECT_TRUE(reached);
        EXPECT_FALSE(d->visible(w));
        d->focus(Window::Main, opener);
    };

    space_on(Window::Main, frmmain::cmdaktivera);
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Aktiverad");
    space_on(Window::Main, frmmain::cmdavaktivera);
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Ej aktiverad");

    space_on(Window::Main, frmmain::cmdtestaljud);
    EXPECT_EQ(d->sound().played, Names{d->folder().file("alarm.wav")});
    SeenMessage seen;
    d->answerMessage(MessageAnswer::Ok, seen);
    space_on(Window::Main, frmmain::cmdtestafil);  // no file chosen: a warning
    EXPECT_TRUE(seen.shown);
    d->focus(Window::Main, frmmain::cmdtestafil);

    dialog(Window::Browse, frmmain::cmdfil, {frmbläddra::cmdok, frmbläddra::cmdprova, frmbläddra::cmdavbryt});
    dialog(Window::Browse, frmmain::cmdbläddrafil, {frmbläddra::cmdok, frmbläddra::cmdavbryt});
    dialog(Window::About, frmmain::cmdom, {frmom::cmdok});

    space_on(Window::Main, frmmain::cmdstäng);
    EXPECT_FALSE(d->visible(Window::Main));
    d->pressTray(1);
    ASSERT_TRUE(d->visible(Window::Main));
    d->focus(Window::Main, frmmain::cmdstäng);
    space_on(Window::Main, frmmain::cmdavsluta);
    EXPECT_EQ(d->ended(), 1);
}

TEST_F(Conformance, TypingIsLimitedButProgramTextsStayWhole) {
    start();
    set_by_program(*d, frmmain::txttid, "12:34:56:78");
    EXPECT_EQ(mainText(frmmain::txttid), "12:34:56:78");
    d->type(Window::Main, frmmain::txttid, "9");
    EXPECT_EQ(mainText(frmmain::txttid), "12:34:56:78");
    d->key(Window::Main, Key::Backspace);  // shortening is always allowed
    EXPECT_EQ(mainText(frmmain::txttid), "12:34:56:7");

    set_by_program(*d, frmmain::txttid, "");
    d->type(Window::Main, frmmain::txttid, "07:305");
    EXPECT_EQ(mainText(frmmain::txttid), "07:30");  // no sixth character
    set_by_program(*d, frmmain::txttid, "");
    d->type(Window::Main, frmmain::txttid, "åäöÅÄÖ");
    EXPECT_EQ(mainText(frmmain::txttid), "åäöÅÄ");  // characters, not bytes
    set_by_program(*d, frmmain::txttid, "");
    d->type(Window::Main, frmmain::txttid, "😀😀😀😀😀😀");
    EXPECT_EQ(mainText(frmmain::txttid), "😀😀😀😀😀");  // characters, not UTF-16 units

    const std::string path(300, 'x');
    set_by_program(*d, frmmain::txtljud, path);
    EXPECT_EQ(mainText(frmmain::txtljud), path);
}

// One placement on every backend: the main window in the middle of the work
// area; a dialog centred on the main window, which is shown when it opens
// one; and a window kept inside the work area as far as it fits, its title
// bar always on it.
TEST_F(Conformance, WindowsArePlacedByTheirTablesAndKeptOnTheWorkArea) {
    start();
    const auto centre = [](const Rect& r) { return std::pair{r.left + r.width / 2, r.top + r.height / 2}; };
    const Rect work = d->workArea();
    const Rect main = d->frame(Window::Main);
    EXPECT_NEAR(centre(main).first, centre(work).first, 1);
    EXPECT_NEAR(centre(main).second, centre(work).second, 1);

    Rect dialog;
    d->whenModal(Window::Browse, [&] {
        dialog = d->frame(Window::Browse);
        d->closeBox(Window::Browse);
        return true;
    });
    d->click(Window::Main, frmmain::cmdfil);
    EXPECT_NEAR(centre(dialog).first, centre(main).first, 1);
    EXPECT_NEAR(centre(dialog).second, centre(main).second, 1);

    // The main window moved into the work area's bottom right corner: a
    // dialog centred on it would stick out there.
    d->moveWindow(Window::Main, work.left + work.width - main.width / 3, work.top + work.height - main.height / 3);
    Rect about;
    d->whenModal(Window::About, [&] {
        about = d->frame(Window::About);
        d->closeBox(Window::About);
        return true;
    });
    d->click(Window::Main, frmmain::cmdom);
    EXPECT_GE(about.left, work.left);
    EXPECT_GE(about.top, work.top);
    EXPECT_LE(about.left + about.width, work.left + work.width);
    EXPECT_LE(about.top + about.height, work.top + work.height);
}

// A call a window cannot carry out is a fault of the program (a control of
// another window, a call its kind does not offer), with the program's own
// number, the same on every backend, which is what "Ett fel uppstod: " would
// show in a release build.
TEST_F(Conformance, ACallAWindowCannotCarryOutIsAProgrammingErrorWithTheProgramsNumber) {
    start();
    ui::FormView& view = d->main().view();
    const auto number = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const ProgrammingError& e) {
            return e.number;
        }
        return 0;
    };
    EXPECT_EQ(number([&] { view.setText(frmom::lblversion, "x"); }), errors::kNoSuchControl);
    EXPECT_EQ(number([&] { view.setListPath(frmmain::txtljud, "/"); }), errors::kWrongKind);
    EXPECT_EQ(number([&] { (void)view.pattern(frmmain::cmdaktivera); }), errors::kWrongKind);
    EXPECT_EQ(number([&] { view.setPicture(frmmain::txtljud, Picture::AppIcon); }), errors::kWrongKind);
    EXPECT_EQ(number([&] { view.setText(frmmain::imgon, "x"); }), errors::kWrongKind);
    EXPECT_EQ(number([&] { (void)view.text(frmmain::imgoff); }), errors::kWrongKind);
    // A picture the program does not have, never the application icon in
    // its place: the image keeps what it showed.
    const int shown = d->appIconSize(Window::Main, frmmain::imgoff);
    const auto unknown = static_cast<Picture>(99);
    EXPECT_EQ(number([&] { view.setPicture(frmmain::imgoff, unknown); }), errors::kWrongKind);
    EXPECT_EQ(number([&] { view.setWindowIcon(unknown); }), errors::kWrongKind);
    EXPECT_EQ(d->appIconSize(Window::Main, frmmain::imgoff), shown);
}

// An image shows the picture it is given, in the size its box is made for:
// the 48-pixel picture in the main window's boxes of 720 twips, the standard
// icon size in the About window's smaller one; none where none is given.
TEST_F(Conformance, AnImageShowsThePictureItIsGivenInTheSizeOfItsBox) {
    start();
    const int large = 48 * d->dpi() / 96;
    EXPECT_EQ(d->appIconSize(Window::Main, frmmain::imgoff), large);
    EXPECT_EQ(d->appIconSize(Window::Main, frmmain::imgon), large);
    int about = -1;
    d->whenModal(Window::About, [&] {
        about = d->appIconSize(Window::About, frmom::Image1);
        d->closeBox(Window::About);
        return true;
    });
    d->click(Window::Main, frmmain::cmdom);
    EXPECT_EQ(about, 32 * d->dpi() / 96);

    test::BareForm bare(ui::frmom_spec());
    auto view = d->windows().createView(bare, &d->main().view());
    view->show();
    EXPECT_EQ(d->appIconSize(Window::About, frmom::Image1), 0) << "no picture at design";
    view->hide();
}

// A handler's failure never unwinds into the window system's event loop; a
// fault of the program on the way is reported, never taken for a failed step.
TEST_F(Conformance, AHandlersFailureEndsThereAndAProgrammingErrorIsReported) {
    start();
    test::FaultyForm form;
    auto view = d->windows().createView(form, &d->main().view());
    view->show();
    test::CountProgrammingErrors reports;
    form.fault = [] { throw Failure(errors::kPathNotFound, "a platform call failed"); };
    d->press(*view, frmom::cmdok);
    EXPECT_EQ(reports.reported(), 0);
    form.fault = [] { throw ProgrammingError("a fault"); };
    d->press(*view, frmom::cmdok);
    EXPECT_EQ(reports.reported(), 1);
    view->hide();
}

TEST_F(Conformance, ArmRingAndDisarmByButtonPresses) {
    start();
    const std::string toOpen = d->folder().write("open me.txt", "a document");
    set_by_program(*d, frmmain::txtfil, toOpen);
    set_by_program(*d, frmmain::txttid, " 7:30");
    set_by_program(*d, frmmain::txtupprepa, "2");
    set_by_program(*d, frmmain::txtintervall, "5");
    EXPECT_EQ(d->trayTooltip(), "Alarm (ej aktiverad)");
    d->click(Window::Main, frmmain::cmdaktivera);

    const ui::ControlId settings[] = {frmmain::txttid, frmmain::txtljud, frmmain::txtupprepa, frmmain::txtintervall, frmmain::txtfil,
                         frmmain::cmdfil, frmmain::cmdtestaljud, frmmain::cmdbläddrafil, frmmain::cmdtestafil};
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Aktiverad");
    EXPECT_EQ(mainText(frmmain::txttid), " 7:30");
    EXPECT_EQ(mainText(frmmain::lbltidnästa), " 7:30");
    EXPECT_EQ(mainText(frmmain::lblutfört), "0");
    EXPECT_EQ(d->timerInterval(), 35535);
    for (const auto& c : settings) EXPECT_FALSE(d->enabled(Window::Main, c)) << c.name();
    EXPECT_FALSE(d->enabled(Window::Main, frmmain::cmdaktivera));
    EXPECT_TRUE(d->enabled(Window::Main, frmmain::cmdavaktivera));
    EXPECT_TRUE(d->shown(Window::Main, frmmain::imgon));
    EXPECT_FALSE(d->shown(Window::Main, frmmain::imgoff));
    EXPECT_EQ(d->focused(Window::Main), "cmdavaktivera");
    EXPECT_EQ(d->trayTooltip(), "Alarm (aktiverad)");

    d->click(Window::Main, frmmain::cmdaktivera);  // disabled: nothing happens
    EXPECT_EQ(mainText(frmmain::lblutfört), "0");

    d->clock().time = {7, 29};
    d->tick();
    EXPECT_TRUE(d->sound().played.empty());
    d->clock().time = {7, 30};
    d->tick();
    EXPECT_EQ(d->launcher().opened, Names{toOpen});
    EXPECT_EQ(d->sound().played, Names{d->folder().file("alarm.wav")});
    EXPECT_EQ(mainText(frmmain::lbltidnästa), "07:35");
    EXPECT_EQ(mainText(frmmain::lblutfört), "1");

    d->click(Window::Main, frmmain::cmdavaktivera);
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Ej aktiverad");
    EXPECT_EQ(mainText(frmmain::lbltidnästa), "--:--");
    EXPECT_EQ(mainText(frmmain::lblutfört), "1");
    EXPECT_EQ(d->timerInterval(), 0);
    for (const auto& c : settings) EXPECT_TRUE(d->enabled(Window::Main, c)) << c.name();
    EXPECT_TRUE(d->enabled(Window::Main, frmmain::cmdaktivera));
    EXPECT_FALSE(d->enabled(Window::Main, frmmain::cmdavaktivera));
    EXPECT_FALSE(d->shown(Window::Main, frmmain::imgon));
    EXPECT_TRUE(d->shown(Window::Main, frmmain::imgoff));
    EXPECT_EQ(d->focused(Window::Main), "cmdaktivera");
    EXPECT_EQ(d->trayTooltip(), "Alarm (ej aktiverad)");
    d->tick();  // a stopped timer rings no more
    EXPECT_EQ(d->sound().played.size(), 1u);
}

TEST_F(Conformance, TheCloseBoxAndStängHideAndOnlyTheSystemsCloseEnds) {
    start();
    d->click(Window::Main, frmmain::cmdaktivera);
    d->closeBox(Window::Main);
    EXPECT_FALSE(d->visible(Window::Main));
    EXPECT_EQ(d->ended(), 0);

    // A right-button press on the tray icon brings it back, still armed.
    d->pressTray(2);
    EXPECT_TRUE(d->visible(Window::Main));
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Aktiverad");

    d->click(Window::Main, frmmain::cmdstäng);
    EXPECT_FALSE(d->visible(Window::Main));
    EXPECT_EQ(d->ended(), 0);
    // Hidden, it rings on.
    d->clock().time = {10, 0};
    d->tick();
    EXPECT_EQ(mainText(frmmain::lblutfört), "1");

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
        {"Testa fil without a file", false, [](Driver& d) { d.click(Window::Main, frmmain::cmdtestafil); },
         MessageAnswer::Ok, Names{"Du har inte angett någon fil eller program att köra!"}, 0},
        {"Aktivera without a sound", false,
         [](Driver& d) {
             set_by_program(d, frmmain::txtljud, "");
             d.click(Window::Main, frmmain::cmdaktivera);
         },
         MessageAnswer::Ok, Names{"Du måste välja en ljudfil att spela upp!"}, 0},
        {"Avsluta while idle", false, [](Driver& d) { d.click(Window::Main, frmmain::cmdavsluta); }, MessageAnswer::Ok,
         std::nullopt, 1},
        {"Avsluta while armed, No", true, [](Driver& d) { d.click(Window::Main, frmmain::cmdavsluta); },
         MessageAnswer::No, question, 0},
        {"Avsluta while armed, Yes", true, [](Driver& d) { d.click(Window::Main, frmmain::cmdavsluta); },
         MessageAnswer::Yes, question, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d = make_driver();
        start();
        set_by_program(*d, frmmain::txttid, "08:15");
        set_by_program(*d, frmmain::txtupprepa, "3");
        if (c.arm) d->click(Window::Main, frmmain::cmdaktivera);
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
            EXPECT_EQ(mainText(frmmain::lblaktiv), "Aktiverad");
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
        prova = d->enabled(Window::Browse, frmbläddra::cmdprova);
        listed = d->files();
        d->click(Window::Browse, frmbläddra::cmdprova);  // nothing chosen: plays nothing
        d->chooseFile("b.wav");
        d->click(Window::Browse, frmbläddra::cmdprova);
        // Opening another folder keeps the chosen file.
        d->openFolder("sub");
        inSub = d->files();
        d->click(Window::Browse, frmbläddra::cmdok);
        return true;
    });
    d->click(Window::Main, frmmain::cmdfil);
    EXPECT_TRUE(prova);
    EXPECT_EQ(listed, (Names{"a.wav", "b.wav", "C.WAV"}));  // letter case aside
    EXPECT_EQ(inSub, Names{});
    EXPECT_EQ(d->sound().played, Names{d->folder().file("sounds/b.wav")});
    EXPECT_FALSE(d->visible(Window::Browse));
    EXPECT_EQ(mainText(frmmain::txtljud), d->folder().file("sounds/b.wav"));
    EXPECT_EQ(remembered(), d->folder().file("sounds/sub"));
}

TEST_F(ConformanceBrowse, FileModeListsEveryFileAndFillsTheFileFieldAndTheNextOpeningIsInSoundMode) {
    const std::string ljud = mainText(frmmain::txtljud);
    Names listed, inSub;
    bool prova = true;
    d->whenModal(Window::Browse, [&] {
        EXPECT_EQ(d->caption(Window::Browse), "Välj ljud");
        prova = d->enabled(Window::Browse, frmbläddra::cmdprova);
        listed = d->files();
        d->chooseFile("notes.txt");
        d->openFolder("sub");
        inSub = d->files();
        d->click(Window::Browse, frmbläddra::cmdok);
        return true;
    });
    d->click(Window::Main, frmmain::cmdbläddrafil);
    EXPECT_FALSE(prova);
    EXPECT_EQ(listed, (Names{"a.wav", "b.wav", "C.WAV", "notes.txt", "README"}));  // a name without a dot too
    EXPECT_EQ(inSub, Names{"deep.txt"});
    EXPECT_EQ(mainText(frmmain::txtfil), d->folder().file("sounds/notes.txt"));
    EXPECT_EQ(mainText(frmmain::txtljud), ljud);
    EXPECT_EQ(remembered(), d->folder().file("sounds/sub"));

    d->whenModal(Window::Browse, [&] {
        prova = d->enabled(Window::Browse, frmbläddra::cmdprova);
        listed = d->files();
        d->click(Window::Browse, frmbläddra::cmdok);  // nothing chosen: an empty path
        return true;
    });
    d->click(Window::Main, frmmain::cmdfil);
    EXPECT_TRUE(prova);
    EXPECT_EQ(listed, Names{});  // the remembered folder holds no sound
    EXPECT_EQ(mainText(frmmain::txtljud), "");
    EXPECT_EQ(mainText(frmmain::txtfil), d->folder().file("sounds/notes.txt"));
}

// A screen reader hears what each list shows: the drive, the folder, the
// pattern; a list that changes is named again.
TEST_F(ConformanceBrowse, ScreenReadersHearWhatEachListShows) {
    std::string drive, folder, files, inSub, filesInFileMode;
    d->whenModal(Window::Browse, [&] {
        drive = d->spokenName(Window::Browse, frmbläddra::Drive1);
        folder = d->spokenName(Window::Browse, frmbläddra::Dir1);
        files = d->spokenName(Window::Browse, frmbläddra::File1);
        d->openFolder("sub");
        inSub = d->spokenName(Window::Browse, frmbläddra::Dir1);
        d->closeBox(Window::Browse);
        return true;
    });
    d->click(Window::Main, frmmain::cmdfil);
    EXPECT_FALSE(drive.empty());
    EXPECT_EQ(folder, sounds);
    EXPECT_EQ(files, "*.wav");
    EXPECT_EQ(inSub, d->folder().file("sounds/sub"));

    d->whenModal(Window::Browse, [&] {
        filesInFileMode = d->spokenName(Window::Browse, frmbläddra::File1);
        d->closeBox(Window::Browse);
        return true;
    });
    d->click(Window::Main, frmmain::cmdbläddrafil);
    EXPECT_EQ(filesInFileMode, "*.*");
}

// Each folder is drawn one step further in than its parent, the step of the
// folder list's table (10 pixels at 96 dpi), while its name stays plain.
TEST_F(ConformanceBrowse, EachFolderIsDrawnOneStepFurtherInThanItsParent) {
    d->folder().write("sounds/sa/sb/x.txt", "text");
    Names rows;
    int parent = -1, child = -1;
    d->whenModal(Window::Browse, [&] {
        d->openFolder("sa");
        d->openFolder("sb");
        rows = d->folders();
        const auto at = [&](const char* name) {
            return static_cast<int>(std::find(rows.begin(), rows.end(), name) - rows.begin());
        };
        // Both ancestors of the folder shown, neither of them chosen.
        parent = d->firstInk(Window::Browse, frmbläddra::Dir1, at("sounds"));
        child = d->firstInk(Window::Browse, frmbläddra::Dir1, at("sa"));
        d->closeBox(Window::Browse);
        return true;
    });
    d->click(Window::Main, frmmain::cmdfil);
    ASSERT_EQ(std::count(rows.begin(), rows.end(), "sa"), 1) << "the names are plain";
    ASSERT_GE(parent, 0);
    const int step = ui::frmbläddra_spec().at(frmbläddra::Dir1).indent * d->dpi() / 1440;
    EXPECT_EQ(child - parent, step);
}

// The folder names are plain (only drawn further in), so the list's own
// type-ahead finds a folder by its first letter, letter case aside; typing
// only chooses, and Enter opens the folder chosen.
TEST_F(ConformanceBrowse, TypingAFirstLetterChoosesThatFolderAndEnterOpensIt) {
    for (const char* name : {"sounds/audit/x.txt", "sounds/bin/x.txt", "sounds/Cfg/x.txt"})
        d->folder().write(name, "text");
    Names chosen, opened;
    std::string typedIn, openedIn;
    d->whenModal(Window::Browse, [&] {
        for (const char key : {'a', 'c', 'b'}) {
            d->typeAhead(Window::Browse, frmbläddra::Dir1, key);
            chosen.push_back(d->chosenItem(Window::Browse, frmbläddra::Dir1));
        }
        typedIn = d->spokenName(Window::Browse, frmbläddra::Dir1);
        d->key(Window::Browse, Key::Enter);
        opened = d->folders();
        openedIn = d->spokenName(Window::Browse, frmbläddra::Dir1);
        d->closeBox(Window::Browse);
        return true;
    });
    d->click(Window::Main, frmmain::cmdbläddrafil);
    EXPECT_EQ(chosen, (Names{"audit", "Cfg", "bin"}));
    EXPECT_EQ(typedIn, sounds);
    EXPECT_EQ(openedIn, d->folder().file("sounds/bin"));
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(Names(opened.end() - 2, opened.end()), (Names{"sounds", "bin"}));  // its ancestors, no subfolders
}

TEST_F(ConformanceBrowse, AvbrytAndTheCloseBoxChangeNothing) {
    set_by_program(*d, frmmain::txtljud, "kept.wav");
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Avbryt");
        d->whenModal(Window::Browse, [&] {
            d->chooseFile("a.wav");
            d->openFolder("sub");
            if (closeBox)
                d->closeBox(Window::Browse);
            else
                d->click(Window::Browse, frmbläddra::cmdavbryt);
            return true;
        });
        d->click(Window::Main, frmmain::cmdfil);
        EXPECT_FALSE(d->visible(Window::Browse));
        EXPECT_EQ(mainText(frmmain::txtljud), "kept.wav");
        EXPECT_EQ(mainText(frmmain::txtfil), "");
        EXPECT_EQ(remembered(), sounds);
    }
}

TEST_F(Conformance, AboutShowsTheVersionForgetsEditsAndTheTimerRingsOnWhileItIsOpen) {
    start();
    const std::string address(ui::frmom_spec().at(frmom::Text1).caption);
    d->whenModal(Window::About, [&] {
        EXPECT_EQ(d->caption(Window::About), "Om...");
        EXPECT_EQ(d->text(Window::About, frmom::lblversion), "Version: 2.0");
        EXPECT_EQ(d->text(Window::About, frmom::Text1), address);
        EXPECT_EQ(d->focused(Window::About), "cmdok");
        d->type(Window::About, frmom::Text1, " edited");
        EXPECT_EQ(d->text(Window::About, frmom::Text1), address + " edited");
        d->click(Window::About, frmom::cmdok);
        return true;
    });
    d->click(Window::Main, frmmain::cmdom);
    EXPECT_FALSE(d->visible(Window::About));

    // Opened again over an armed alarm that is due: the edit is gone, and a
    // ring plays and counts while the window is open.
    set_by_program(*d, frmmain::txttid, "07:30");
    d->click(Window::Main, frmmain::cmdaktivera);
    d->clock().time = {7, 30};
    d->hurryTimer();
    std::string again;
    d->whenModal(Window::About, [&] {
        again = d->text(Window::About, frmom::Text1);
        if (mainText(frmmain::lblutfört) != "1") return false;  // waits for the ring
        d->click(Window::About, frmom::cmdok);
        return true;
    });
    d->click(Window::Main, frmmain::cmdom);
    d->restoreTimer();
    EXPECT_EQ(again, address);
    EXPECT_EQ(d->sound().played, Names{d->folder().file("alarm.wav")});
    EXPECT_EQ(mainText(frmmain::lbltidnästa), "07:31");
    EXPECT_EQ(mainText(frmmain::lblaktiv), "Aktiverad");
}

}  // namespace
}  // namespace ringvaka::conformance
