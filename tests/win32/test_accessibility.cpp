// What a screen reader hears on Windows: each text box comes directly after
// the label that names it (the system names a box after the control created
// just before it), and the names of the table reach the accessible objects.

#include <oleacc.h>

#include "support.h"
#include "ui/accessibility.h"
#include "ui/forms.h"

namespace ringvaka::test {
namespace {

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override { app.start(); }
    App app;
};

TEST_F(Accessibility, EachNamedControlFollowsItsLabel) {
    const ui::FormSpec& spec = ui::frmmain_spec();
    int named = 0;
    for (const ui::ControlSpec& c : spec.controls) {
        const ui::ControlSpec* label = ui::naming_label(spec, c);
        if (!label) continue;
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(GetWindow(app.control(spec.idOf(c)), GW_HWNDPREV), app.control(spec.idOf(*label)));
        ++named;
    }
    EXPECT_GT(named, 0);
}

TEST_F(Accessibility, ReadersHearTheNamesOfTheTable) {
    const ui::FormSpec& spec = ui::frmmain_spec();
    for (ui::ControlId name : {frmmain::txtljud, frmmain::txttid, frmmain::txtupprepa, frmmain::txtintervall, frmmain::txtfil, frmmain::cmdfil, frmmain::cmdbläddrafil}) {
        SCOPED_TRACE(std::string(name.name()));
        IAccessible* acc = nullptr;
        const HRESULT hr = AccessibleObjectFromWindow(app.control(name), static_cast<DWORD>(OBJID_CLIENT),
                                                      IID_IAccessible, reinterpret_cast<void**>(&acc));
        if (FAILED(hr) || !acc)
            GTEST_SKIP() << "the system gives no accessible object for a control (HRESULT 0x" << std::hex
                         << static_cast<unsigned long>(hr) << "); Wine 8 answers none";
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR spoken = nullptr;
        EXPECT_EQ(acc->get_accName(self, &spoken), S_OK);
        EXPECT_EQ(narrow(spoken ? spoken : L""), ui::accessible_name(spec, spec.at(name)));
        if (spoken) SysFreeString(spoken);
        acc->Release();
    }
}

}  // namespace
}  // namespace ringvaka::test
