// The control tables: the rows other code and the backends rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/forms.h"

namespace ringvaka::ui {
namespace {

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
        // Names are unique, parents are frames of the same window, and no
        // two focusable controls share a tab index.
        std::set<std::string_view> names;
        std::set<int> tabs;
        for (const ControlSpec& ctl : c.spec.controls) {
            EXPECT_TRUE(names.insert(ctl.name).second) << ctl.name;
            if (!ctl.parent.empty()) {
                const ControlSpec* p = c.spec.find(ctl.parent);
                ASSERT_NE(p, nullptr) << ctl.name;
                EXPECT_EQ(p->kind, ControlKind::Frame) << ctl.name;
            }
            if (ctl.kind == ControlKind::Image)
                EXPECT_EQ(ctl.tabIndex, -1) << ctl.name;
            else
                EXPECT_TRUE(tabs.insert(ctl.tabIndex).second) << ctl.name;
        }
    }
}

TEST(Forms, KeyRows) {
    struct Row {
        const FormSpec& spec;
        const char* name;
        ControlKind kind;
        const char* parent;
        const char* caption;
        int left, top, width, height, tab;
    };
    const Row rows[] = {
        {frmmain_spec(), "cmdavsluta", ControlKind::Button, "", "Avsluta", 120, 4800, 1335, 375, 0},
        {frmmain_spec(), "cmdom", ControlKind::Button, "", "Om", 1560, 4800, 495, 375, 28},
        {frmmain_spec(), "Frame2", ControlKind::Frame, "", "", 120, 120, 3375, 2535, 9},
        {frmmain_spec(), "txttid", ControlKind::TextBox, "Frame2", "10:00", 1920, 840, 615, 285, 14},
        {frmmain_spec(), "cmdbläddrafil", ControlKind::Button, "Frame2", "...", 2880, 2160, 375, 335, 26},
        {frmmain_spec(), "imgon", ControlKind::Image, "Frame1", "", 1920, 720, 720, 720, -1},
        {frmmain_spec(), "lbltidnästa", ControlKind::Label, "Frame1", "--:--", 1920, 1560, 495, 255, 22},
        {frmbläddra_spec(), "File1", ControlKind::FileList, "", "", 120, 2400, 2655, 2040, 0},
        {frmbläddra_spec(), "cmdavbryt", ControlKind::Button, "", "Avbryt", 2880, 600, 1335, 375, 6},
        {frmom_spec(), "cmdok", ControlKind::Button, "", "OK", 3360, 1560, 975, 375, 4},
        {frmom_spec(), "Text1", ControlKind::TextBox, "", "https://ringvaka.example.org", 1080, 1200, 3135, 285, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ControlSpec* c = r.spec.find(r.name);
        ASSERT_NE(c, nullptr);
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
    EXPECT_EQ(m.find("txttid")->maxLength, 5);
    EXPECT_FALSE(m.find("cmdavaktivera")->enabled);
    EXPECT_FALSE(m.find("imgon")->visible);
    EXPECT_TRUE(m.find("imgoff")->visible);
    EXPECT_TRUE(m.find("cmdaktivera")->bold);
    EXPECT_TRUE(m.find("Label2")->bold);
    EXPECT_EQ(m.find("cmdstäng")->tooltip, "Dölj programmet");
    EXPECT_EQ(m.find("cmdfil")->tooltip, "Bläddra...");
    const FormSpec& b = frmbläddra_spec();
    EXPECT_EQ(b.find("File1")->pattern, "*.wav");
    EXPECT_FALSE(b.find("lblljud")->visible);
    EXPECT_TRUE(frmom_spec().find("Text1")->borderless);
}

}  // namespace
}  // namespace ringvaka::ui
