#include "platform/win32/accessibility.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "platform/win32/form_view.h"
#include "platform/win32/services_win32.h"
#include "platform/win32/text.h"

namespace ringvaka::win32 {

namespace {

// Gives a control the name a screen reader says for it, through the system's
// annotation service (dynamic annotation of the standard accessible object).
// Where the system offers no such service, the control keeps the name the
// system gives it.
void annotate_name(HWND hwnd, std::string_view name) {
    static const GUID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
    static const GUID kIAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
    static const GUID kPropIdAccName = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
    if (!enter_apartment()) return;
    static const auto create = system_function<decltype(&CoCreateInstance)>(L"ole32.dll", "CoCreateInstance", true);
    IAccPropServices* services = nullptr;
    if (create &&
        SUCCEEDED(create(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                         reinterpret_cast<void**>(&services))) &&
        services) {
        const std::wstring text = widen(name);
        services->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kPropIdAccName, text.c_str());
        services->Release();
    }
}

// Whether a screen reader (any client of the accessibility interfaces) has
// asked one of the program's windows for its accessible object. Until one
// does, the names wait in the controls: the apartment, the accessibility
// library and the annotation service cost a start that no reader hears.
bool reader_seen = false;

}  // namespace

void name_for_readers(HWND hwnd, std::string_view name) {
    if (reader_seen) annotate_name(hwnd, name);
}

void Win32View::setControlName(ui::ControlId control, const std::string& name) {
    Control& c = at(control);
    if (c.spoken == name) return;
    c.spoken = name;
    name_for_readers(c.hwnd, name);
}

void Win32View::readerArrives() {
    if (reader_seen) return;
    reader_seen = true;
    for (HWND w : system_.windows_)
        if (auto* view = reinterpret_cast<Win32View*>(GetWindowLongPtrW(w, GWLP_USERDATA)))
            for (const Control& c : view->controls_)
                if (!c.spoken.empty()) annotate_name(c.hwnd, c.spoken);
}

LRESULT CALLBACK Win32View::controlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if ((msg == WM_GETOBJECT && !reader_seen) || msg == WM_SETCURSOR || msg == WM_MOUSEMOVE) {
        // The form's view, unless the form is being destroyed.
        if (auto* view = reinterpret_cast<Win32View*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA))) {
            // The names are in place before the system makes the control's
            // accessible object, which reads them.
            if (msg == WM_GETOBJECT)
                view->readerArrives();
            else
                view->pointerArrives();
        }
    }
    // The control's own procedure is its class's: no control is made from
    // a class of the program's.
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)), hwnd, msg, wp, lp);
}

}  // namespace ringvaka::win32
