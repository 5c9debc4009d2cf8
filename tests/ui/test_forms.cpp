// The control tables: the rows other code and the backends rely on.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/fake_windows.h"
#include "ui/forms.h"
#include "ui/frmbladdra.h"
#include "ui/frmmain.h"
#include "ui/frmom.h"
#include "ui/layout.h"

namespace ringvaka::ui {
namespace {

// Compares window-level properties with literal values, so a changed size, border or caption in a
// form's table has to be changed here too. The main window is the resizable one with a taskbar
// entry and a timer, and the dialogs have neither.
TEST(Forms, Windows) {
    struct Case {
        const FormSpec& spec;
        const char* name;
        const char* caption;
        int w, h;
        Border border;
        bool taskbar, timer;
    };
    const Case cases[] = {
        {frmmain_spec(), "frmmain", "Ringvaka", 3585, 5265, Border::Sizable, true, true},
        {frmbläddra_spec(), "frmbläddra", "Välj ljud", 4275, 4545, Border::FixedDialog, false, false},
        {frmom_spec(), "frmom", "Om...", 4425, 2010, Border::FixedDialog, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.spec.name, c.name);
        EXPECT_EQ(c.spec.caption, c.caption);
        EXPECT_EQ(c.spec.clientWidth, c.w);
        EXPECT_EQ(c.spec.clientHeight, c.h);
        EXPECT_EQ(c.spec.border, c.border);
        EXPECT_EQ(c.spec.showInTaskbar, c.taskbar);
        EXPECT_EQ(c.spec.hasTimer, c.timer);
        // No two focusable controls share a tab index (unique names and
        // parents that are frames are checked while compiling).
        std::set<int> tabs;
        for (const ControlSpec& ctl : c.spec.controls) {
            // Images must carry -1, so they are kept out of the set. Every other kind is inserted,
            // labels and frames included, and insert reports false when an index is already taken
            // within the same form.
            if (ctl.kind == ControlKind::Image)
                EXPECT_EQ(ctl.tabIndex, -1) << ctl.name;
            else
                EXPECT_TRUE(tabs.insert(ctl.tabIndex).second) << ctl.name;
        }
    }
}

// Checks selected rows field by field. The control is found through its ControlId, and an empty
// parent means that it sits directly on the window instead of in a frame.
TEST(Forms, KeyRows) {
    struct Row {
        const FormSpec& spec;
        ControlId id;
        ControlKind kind;
        const char* parent;
        const char* caption;
        int left, top, width, height, tab;
    };
    // The caption column also carries the text of text boxes. The "10:00" of txttid matters beyond
    // looks: the alarm test in test_dialogs.cpp arms the alarm without typing a time and relies on
    // it.
    const Row rows[] = {
        {frmmain_spec(), frmmain::cmdavsluta, ControlKind::Button, "", "Avsluta", 120, 4800, 1335, 375, 0},
        {frmmain_spec(), frmmain::cmdom, ControlKind::Button, "", "Om", 1560, 4800, 495, 375, 28},
        {frmmain_spec(), frmmain::Frame2, ControlKind::Frame, "", "", 120, 120, 3375, 2535, 9},
        {frmmain_spec(), frmmain::txttid, ControlKind::TextBox, "Frame2", "10:00", 1920, 840, 615, 285, 14},
        {frmmain_spec(), frmmain::cmdbläddrafil, ControlKind::Button, "Frame2", "...", 2880, 2160, 375, 335, 26},
        {frmmain_spec(), frmmain::imgon, ControlKind::Image, "Frame1", "", 1920, 720, 720, 720, -1},
        {frmmain_spec(), frmmain::lbltidnästa, ControlKind::Label, "Frame1", "--:--", 1920, 1560, 495, 255, 22},
        {frmbläddra_spec(), frmbläddra::File1, ControlKind::FileList, "", "", 120, 2400, 2655, 2040, 0},
        {frmbläddra_spec(), frmbläddra::cmdavbryt, ControlKind::Button, "", "Avbryt", 2880, 600, 1335, 375, 6},
        {frmom_spec(), frmom::cmdok, ControlKind::Button, "", "OK", 3360, 1560, 975, 375, 4},
        {frmom_spec(), frmom::Text1, ControlKind::TextBox, "", "https://ringvaka.example.org", 1080, 1200, 3135, 285, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.id.name()));
        // at() returns a reference into the form's own table, so the pointer stays valid for the
        // checks that follow.
        const ControlSpec* c = &r.spec.at(r.id);
        EXPECT_EQ(c->kind, r.kind);
        EXPECT_EQ(c->parent, r.parent);
        EXPECT_EQ(c->caption, r.caption);
        EXPECT_EQ(c->left, r.left);
        EXPECT_EQ(c->top, r.top);
        EXPECT_EQ(c->width, r.width);
        EXPECT_EQ(c->height, r.height);
        EXPECT_EQ(c->tabIndex, r.tab);
    }
}

TEST(Forms, DesignStates) {
    const FormSpec& m = frmmain_spec();
    // Five characters are just enough for a time such as "10:00".
    EXPECT_EQ(m.at(frmmain::txttid).maxLength, 5);
    // Before any code runs, the window shows a disarmed alarm: there is nothing to deactivate,
    // imgoff is visible and imgon is hidden. These settings must agree with each other.
    EXPECT_FALSE(m.at(frmmain::cmdavaktivera).enabled);
    EXPECT_FALSE(m.at(frmmain::imgon).visible);
    EXPECT_TRUE(m.at(frmmain::imgoff).visible);
    EXPECT_TRUE(m.at(frmmain::cmdaktivera).bold);
    EXPECT_TRUE(m.at(frmmain::Label2).bold);
    EXPECT_EQ(m.at(frmmain::cmdstäng).tooltip, "Dölj programmet");
    EXPECT_EQ(m.at(frmmain::cmdfil).tooltip, "Bläddra...");
    const FormSpec& b = frmbläddra_spec();
    // The table describes sound mode. Opening the dialog for a program file replaces this pattern
    // with "*.*" and disables cmdprova, so file mode is the one that departs from the design.
    EXPECT_EQ(b.at(frmbläddra::File1).pattern, "*.wav");
    // The label is hidden but in use: the dialog keeps the chosen path in it.
    EXPECT_FALSE(b.at(frmbläddra::lblljud).visible);
    EXPECT_TRUE(frmom_spec().at(frmom::Text1).borderless);
}

// The tab order and the picture sizes both backends take from the tables.
TEST(Forms, TabOrderAndPictureSizes) {
    auto names = [](const FormSpec& f) {
        std::vector<std::string> out;
        for (const ControlSpec* c : tab_order(f)) out.emplace_back(c->name);
        return out;
    };
    // The order follows tabIndex and not the table's row order, and gaps are allowed. Labels,
    // frames and images are left out: Frame2 has index 9 and lbltidnästa 22, yet neither is
    // listed. cmdavsluta comes first with 0 and cmdom last with 28.
    EXPECT_EQ(names(frmmain_spec()),
              (std::vector<std::string>{"cmdavsluta", "cmdstäng", "cmdaktivera", "cmdavaktivera", "txtintervall",
                                        "txtupprepa", "cmdfil", "txtljud", "txttid", "cmdtestaljud", "cmdtestafil",
                                        "txtfil", "cmdbläddrafil", "cmdom"}));
    EXPECT_EQ(names(frmbläddra_spec()),
              (std::vector<std::string>{"File1", "Drive1", "Dir1", "cmdok", "cmdprova", "cmdavbryt"}));
    EXPECT_EQ(names(frmom_spec()), (std::vector<std::string>{"cmdok", "Text1"}));

    struct Case {
        int width, height;
        PictureSize size;
    };
    // Both sides must reach 720 for the large picture. One unit less on either side gives the
    // standard icon however long the other side is, and 735 by 495 falls short on height alone.
    const Case cases[] = {
        {720, 720, PictureSize::Large},  {735, 495, PictureSize::StandardIcon},  // imgon; Image1
        {719, 2000, PictureSize::StandardIcon}, {2000, 719, PictureSize::StandardIcon},
    };
    for (const Case& c : cases) {
        ControlSpec image{.name = "img", .kind = ControlKind::Image, .parent = "", .caption = "", .left = 0,
                          .top = 0, .width = c.width, .height = c.height, .tabIndex = -1};
        EXPECT_EQ(picture_size(image), c.size) << c.width << "x" << c.height;
    }
}

// The handler tables: each names a control of its own form whose kind raises
// that event, no event has two handlers, and every button has one.
TEST(Forms, HandlerTables) {
    // The main form is loaded first because the dialogs take its view as their owner. The dialogs
    // are not loaded, since only their tables are read.
    fake::Rig rig;
    frmmain main(rig.env);
    main.Load();
    frmbläddra bläddra(rig.env, main.view());
    frmom om(rig.env, main.view());
    const Form* forms[] = {&main, &bläddra, &om};
    // States which control kinds can raise which event, independently of the handler tables. A
    // handler for an event that its control never raises would be dead, and this is what catches
    // it.
    auto raises = [](ControlKind kind, Event event) {
        switch (event) {
            case Event::Click: return kind == ControlKind::Button || kind == ControlKind::FileList;
            case Event::DblClick: return kind == ControlKind::FileList;
            case Event::Change: return kind == ControlKind::DriveList || kind == ControlKind::DirList;
        }
        return false;
    };
    for (const Form* f : forms) {
        SCOPED_TRACE(std::string(f->spec().name));
        // The key is the control's row together with the event, so File1 may have both a Click and
        // a DblClick handler while a second Click handler is reported. The set is new for each
        // form because row numbers are only unique within one.
        std::set<std::pair<std::size_t, Event>> seen;
        for (const EventHandler& h : f->handlers()) {
            SCOPED_TRACE(std::string(h.control.name()));
            // at() throws for a control of another form, so this line also checks that the handler
            // belongs here.
            EXPECT_TRUE(raises(f->spec().at(h.control).kind, h.event));
            EXPECT_TRUE(seen.insert({h.control.row(), h.event}).second) << "two handlers";
            EXPECT_NE(h.run, nullptr);
        }
        // Runs after the handler loop because it needs the complete set. Only buttons are required
        // to have a Click handler; a list without one is accepted.
        for (const ControlSpec& c : f->spec().controls) {
            if (c.kind != ControlKind::Button) continue;
            EXPECT_TRUE(seen.count({f->spec().idOf(c).row(), Event::Click})) << c.name << " has no handler";
        }
    }
}

// A control of one form raised on another is a fault of the program, not an
// event without a handler: the same name ("cmdok") in two dialogs must not
// reach the wrong one.
TEST(Forms, AControlOfAnotherFormIsAProgrammingError) {
    fake::Rig rig;
    frmmain main(rig.env);
    main.Load();
    frmbläddra bläddra(rig.env, main.view());
    // Both dialogs have a cmdok, so a lookup by name alone would find the wrong button and run its
    // handler. The id has to carry its form as well. Label1 below is the same situation between
    // frmmain and frmom.
    EXPECT_THROW(bläddra.click(frmom::cmdok), ProgrammingError);
    EXPECT_THROW(main.click(frmbläddra::cmdok), ProgrammingError);
    EXPECT_THROW(frmmain_spec().at(frmom::Label1), ProgrammingError);
    EXPECT_THROW(main.view().setText(frmom::Label1, "x"), ProgrammingError);
    // The recording windows refuse what the real ones refuse: they are a
    // backend on the same form view.
    EXPECT_THROW(main.view().setText(frmmain::imgon, "x"), ProgrammingError);
    EXPECT_THROW(main.view().setListPath(frmmain::txtljud, "x"), ProgrammingError);
    EXPECT_THROW(main.view().setPicture(frmmain::imgon, static_cast<Picture>(99)), ProgrammingError);
    // Comparing addresses shows that at() hands out the table's own element and not a copy, and
    // that row() is the index into controls.
    EXPECT_EQ(&frmmain_spec().at(frmmain::Label1), &frmmain_spec().controls[frmmain::Label1.row()]);
}

// Where a window first stands: centred on its owner when its table says so
// and the owner is shown, else on the work area, and kept on the work area.
TEST(Forms, WindowPlacement) {
    struct Case {
        const char* name;
        StartPosition start;
        std::optional<Rect> owner;  // shown
        Rect work;
        int width, height;
        Point expected;
    };
    const Rect work{0, 0, 1000, 800};
    // Centring takes half the spare space: (1000-200)/2 = 400 and (800-100)/2 = 350, or on the
    // owner 100+(300-200)/2 = 150 and 100+(300-100)/2 = 200. The corner owner would give 950, 800,
    // which is pulled back to 800, 700 so that the window fits. An oversized window would start at
    // -100, -50 and is moved to 0, 0, keeping its top left corner in view. In the last row -250,
    // -100 becomes 50, 30, the work area's own origin and not zero.
    const Case cases[] = {
        {"the main window", StartPosition::CenterScreen, std::nullopt, work, 200, 100, {400, 350}},
        {"on its owner", StartPosition::CenterOwner, Rect{100, 100, 300, 300}, work, 200, 100, {150, 200}},
        {"the owner hidden", StartPosition::CenterOwner, std::nullopt, work, 200, 100, {400, 350}},
        {"an owner not asked for", StartPosition::CenterScreen, Rect{100, 100, 300, 300}, work, 200, 100, {400, 350}},
        {"the owner in a corner", StartPosition::CenterOwner, Rect{900, 700, 300, 300}, work, 200, 100, {800, 700}},
        {"larger than the work area", StartPosition::CenterScreen, std::nullopt, work, 1200, 900, {0, 0}},
        {"a work area below a panel", StartPosition::CenterOwner, Rect{-200, -100, 100, 100}, Rect{50, 30, 950, 770},
         200, 100, {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An owner that is absent or hidden is passed as a null pointer, which selects centring on
        // the work area even for CenterOwner.
        EXPECT_EQ(window_place(c.start, c.width, c.height, c.owner ? &*c.owner : nullptr, c.work), c.expected);
    }
}

}  // namespace
}  // namespace ringvaka::ui
