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

// The program loads the accessibility library and annotates its controls
// only when a screen reader first asks one of its windows for an accessible
// object: a start that no reader hears pays for neither. (This test program
// loads the library itself only where a test asks for an object.)
TEST_F(Accessibility, TheNamesWaitForTheFirstReader) {
    EXPECT_EQ(GetModuleHandleW(L"oleacc.dll"), nullptr);
    // A reader's first request may go to any control, one without a name too.
    SendMessageW(app.control(frmmain::cmdavsluta), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_NE(GetModuleHandleW(L"oleacc.dll"), nullptr);
}

TEST_F(Accessibility, ReadersHearTheNamesOfTheTable) {
    const ui::FormSpec& spec = ui::frmmain_spec();
    using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    const auto object_from_window = reinterpret_cast<ObjectFromWindow>(reinterpret_cast<void (*)()>(
        GetProcAddress(LoadLibraryW(L"oleacc.dll"), "AccessibleObjectFromWindow")));
    ASSERT_NE(object_from_window, nullptr);
    // Where the system keeps no annotations (Wine 8 answers E_NOTIMPL),
    // every control keeps the name the system gives it.
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IAccPropServices* services = nullptr;
        HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        const GUID service = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
        const GUID iface = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
        const GUID name_property = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
        HRESULT hr = CoCreateInstance(service, nullptr, CLSCTX_INPROC_SERVER, iface, reinterpret_cast<void**>(&services));
        if (SUCCEEDED(hr) && services) {
            hr = services->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, name_property, L"x");
            services->Release();
        }
        DestroyWindow(probe);
        if (FAILED(hr)) GTEST_SKIP() << "the system keeps no names for controls (HRESULT 0x" << std::hex
                                     << static_cast<unsigned long>(hr) << "); Wine 8 keeps none";
    }
    for (ui::ControlId name : {frmmain::txtljud, frmmain::txttid, frmmain::txtupprepa, frmmain::txtintervall, frmmain::txtfil, frmmain::cmdfil, frmmain::cmdbläddrafil}) {
        SCOPED_TRACE(std::string(name.name()));
        IAccessible* acc = nullptr;
        const HRESULT hr = object_from_window(app.control(name), static_cast<DWORD>(OBJID_CLIENT),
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
