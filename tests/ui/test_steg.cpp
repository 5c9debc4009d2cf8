// Continue-on-error against faults of the program: a failed step is skipped,
// a programming error is reported (which fails a test) before it is skipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_windows.h"
#include "support/programming_errors.h"
#include "ui/frmmain.h"
#include "ui/frmom.h"
#include "services/services.h"
#include "services/steg.h"

namespace ringvaka::ui {
namespace {

using CountReports = test::CountProgrammingErrors;

// A step that fails, and whether the failure is the program's own fault,
// which is reported.
struct Case {
    const char* what;
    std::function<void()> step;
    bool reported;
};
const Case kThrown[] = {
    {"a platform failure", [] { throw Failure(76, "path not found"); }, false},
    {"another failure", [] { throw std::runtime_error("disk"); }, false},
    {"a programming error", [] { throw ProgrammingError("fault"); }, true},
};

TEST(Steg, SkipsAFailedStepAndReportsAProgrammingError) {
    fake::Rig rig;
    frmmain main(rig.env);
    main.Load();
    FormView& v = main.view();
    std::vector<Case> cases(std::begin(kThrown), std::end(kThrown));
    cases.push_back({"a control of another window", [&] { v.setText(frmom::lblversion, "x"); }, true});
    cases.push_back({"a handler of another window", [&] { main.click(frmom::cmdok); }, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountReports reports;
        bool next = false;
        steg(c.step);
        steg([&] { next = true; });
        EXPECT_TRUE(next) << "the next step runs";
        EXPECT_EQ(reports.reported(), c.reported ? 1 : 0);
    }
}

// The tray's press goes to its handler under the same policy, whatever a
// backend's tray code is: nothing unwinds into it, and a programming error
// in the handler is reported, not swallowed.
TEST(Steg, TheTraysPressFollowsTheSamePolicy) {
    struct Tray : TrayIcon {
        void ToolTipText(const std::string&) override {}
        void IconPicture(Picture) override {}
        void ShowIcon() override {}
        bool available() const override { return true; }
    };
    for (const Case& c : kThrown) {
        SCOPED_TRACE(c.what);
        CountReports reports;
        Tray tray;
        int pressed = 0;
        tray.MouseDown = [&](int button) {
            pressed = button;
            c.step();
        };
        tray.raiseMouseDown(2);
        EXPECT_EQ(pressed, 2);
        EXPECT_EQ(reports.reported(), c.reported ? 1 : 0);
    }
    Tray unwired;
    unwired.raiseMouseDown(1);  // no handler: nothing happens
}

// Arming reports any failure as "Ett fel uppstod: "; a programming error is
// reported as well, not only shown.
TEST(Steg, ArmingReportsAProgrammingErrorToo) {
    fake::Rig rig;
    frmmain main(rig.env);
    main.Load();
    // The empty sound field's warning box is the first call arming makes.
    bool thrown = false;
    rig.log.faults["frmmain.messageBox"] = [&] {
        if (!std::exchange(thrown, true)) throw ProgrammingError("fault");
    };
    CountReports reports;
    main.cmdaktivera_Click();
    EXPECT_TRUE(thrown);
    EXPECT_EQ(reports.reported(), 1);
    EXPECT_TRUE(rig.log.contains("frmmain.messageBox(Warning, Ett fel uppstod: 424)"));
}

}  // namespace
}  // namespace ringvaka::ui
