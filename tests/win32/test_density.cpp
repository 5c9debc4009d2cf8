// The windows at the system's density (96 dpi in the ordinary run; the
// density runs set 120, 144 and 192 through the registry): the layout from
// the twips table, the fonts, the icons at the sizes the system asks for,
// and a window moved to a monitor of another density (WM_DPICHANGED). With
// RINGVAKA_SCREENSHOTS set, each window is kept as a picture there.
#include <cstdio>
#include <cstdlib>

#include "platform/win32/density.h"
#include "support.h"
#include "ui/forms.h"

namespace ringvaka::test {
namespace {

UINT window_dpi(HWND h) {
    using F = UINT(WINAPI*)(HWND);
    static const F get =
        reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return get ? get(h) : 96;
}

// The density the system started the program at.
int system_dpi() {
    HDC dc = GetDC(nullptr);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return d;
}

SIZE client_size(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return {r.right, r.bottom};
}

RECT rect_in(HWND window, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int icon_size(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bm{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

LOGFONTW font_of(HWND h) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

// The main window's client area at each density: 239 × 351 at 96 dpi, the
// twips table's 3585 × 5265 at 1440 to the inch.
SIZE expected_client(UINT dpi) {
    switch (dpi) {
        case 96: return {239, 351};
        case 120: return {299, 439};
        case 144: return {359, 527};
        case 192: return {478, 702};
        default: return {0, 0};
    }
}

int at(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), 1440); }

// Every control of the main window where its twips say, at the dpi; the
// font of the size asked for and every caption within its control.
void expect_laid_out(App& app, UINT dpi) {
    SCOPED_TRACE(dpi);
    const SIZE client = client_size(app.window());
    EXPECT_EQ(client.cx, expected_client(dpi).cx);
    EXPECT_EQ(client.cy, expected_client(dpi).cy);
    const ui::FormSpec& spec = ui::frmmain_spec();
    std::wstring face;
    for (const ui::ControlSpec& c : spec.controls) {
        SCOPED_TRACE(std::string(c.name));
        HWND h = app.control(spec.idOf(c));
        int left = c.name == "imgon" ? 2520 : c.left, top = c.top;
        if (const ui::ControlSpec* frame = spec.parent(c)) {
            left += frame->left;
            top += frame->top;
        }
        const RECT r = rect_in(app.window(), h);
        EXPECT_EQ(r.left, at(left, dpi));
        EXPECT_EQ(r.top, at(top, dpi));
        if (c.kind == ui::ControlKind::Image) {
            // The picture in its own size: 48 pixels at 96 dpi.
            EXPECT_EQ(r.right - r.left, MulDiv(48, static_cast<int>(dpi), 96));
            EXPECT_EQ(icon_size(reinterpret_cast<HICON>(SendMessageW(h, STM_GETICON, 0, 0))),
                      MulDiv(48, static_cast<int>(dpi), 96));
            continue;
        }
        EXPECT_EQ(r.right, at(left, dpi) + at(c.width, dpi));
        EXPECT_EQ(r.bottom, at(top, dpi) + at(c.height, dpi));

        // One face for the whole window, drawn at the size asked for: its
        // letters' height (cells less internal leading) 8.25 pt at the dpi.
        const LOGFONTW lf = font_of(h);
        EXPECT_EQ(lf.lfHeight, -MulDiv(825, static_cast<int>(dpi), 7200));
        if (face.empty()) face = lf.lfFaceName;
        EXPECT_EQ(face, lf.lfFaceName);
        HDC dc = GetDC(h);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, MulDiv(825, static_cast<int>(dpi), 7200), 1);
        const std::wstring text = window_text(h);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(h, dc);
        if (c.kind != ui::ControlKind::Label && c.kind != ui::ControlKind::Button) continue;
        if (text.empty()) continue;
        // A button draws its caption inside its edges; a label uses it all.
        const int room = (r.right - r.left) - (c.kind == ui::ControlKind::Button ? 2 * win32::system_metric(SM_CXEDGE, dpi) : 0);
        EXPECT_LE(extent.cx, room) << narrow(text);
        EXPECT_LE(extent.cy, r.bottom - r.top) << narrow(text);
    }
    // The classic face at the classic density, on a system whose raster face
    // is made for it.
    if (dpi == 96 && system_dpi() == 96) {
        EXPECT_EQ(face, L"MS Sans Serif");
    }
}

void expect_icons(App& app, UINT dpi) {
    SCOPED_TRACE(dpi);
    EXPECT_EQ(icon_size(reinterpret_cast<HICON>(SendMessageW(app.window(), WM_GETICON, ICON_BIG, 0))),
              win32::system_metric(SM_CXICON, dpi));
    EXPECT_EQ(icon_size(reinterpret_cast<HICON>(SendMessageW(app.window(), WM_GETICON, ICON_SMALL, 0))),
              win32::system_metric(SM_CXSMICON, dpi));
}

// The window as the screen shows it, frame and all, as a 24-bit BMP.
void screenshot(HWND window, const std::string& name) {
    const char* folder = std::getenv("RINGVAKA_SCREENSHOTS");
    if (!folder || !*folder) return;
    // Painted, and what was painted on its way to the screen.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    for (int i = 0; i < 10; ++i) {
        MSG msg;
        // Paint messages only: a timer's step must not run again in here.
        while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
        GdiFlush();
        Sleep(30);
    }
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;  // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = ((static_cast<DWORD>(w) * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + stride * static_cast<DWORD>(h);
    const std::string path = std::string(folder) + "\\" + name + ".bmp";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
        std::fwrite(bits, stride, static_cast<size_t>(h), f);
        std::fclose(f);
    } else {
        ADD_FAILURE() << "cannot write " << path;
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

std::string density_name(UINT dpi) { return "win32-" + std::to_string(dpi) + "dpi"; }

class Density : public ::testing::Test {
protected:
    void SetUp() override {
        app.start();
        dpi = window_dpi(app.window());
    }
    App app;
    UINT dpi = 96;
};

TEST_F(Density, MainWindowLaidOutFromTheTwipsTableAtTheSystemDensity) {
    ASSERT_NE(expected_client(dpi).cx, 0) << "a density the test has no figures for: " << dpi;
    expect_laid_out(app, dpi);
    expect_icons(app, dpi);
    // The tray icon in the small icon size of the system's density.
    ASSERT_FALSE(shell_calls().empty());
    EXPECT_EQ(icon_size(shell_calls().back().icon), GetSystemMetrics(SM_CXSMICON));
    screenshot(app.window(), density_name(dpi) + "-frmmain");
    app.arm();
    screenshot(app.window(), density_name(dpi) + "-frmmain-armed");
}

TEST_F(Density, DialogsAtTheSystemDensity) {
    struct Case {
        ui::ControlId button;
        const wchar_t* title;
        const ui::FormSpec& spec;
        const char* name;
    };
    const Case cases[] = {
        {ui::frmmain::cmdfil, L"V\u00e4lj ljud", ui::frmbläddra_spec(), "frmbladdra"},
        {ui::frmmain::cmdom, L"Om...", ui::frmom_spec(), "frmom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        when([&] {
            HWND dialog = thread_window(L"RingvakaForm", c.title);
            if (!dialog) return false;
            seen = true;
            const SIZE client = client_size(dialog);
            EXPECT_EQ(client.cx, at(c.spec.clientWidth, dpi));
            EXPECT_EQ(client.cy, at(c.spec.clientHeight, dpi));
            EXPECT_EQ(icon_size(reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0))),
                      win32::system_metric(SM_CXSMICON, dpi));
            screenshot(dialog, density_name(dpi) + "-" + c.name);
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return true;
        });
        app.click(c.button);
        EXPECT_TRUE(seen);
    }
}

// A window moved onto a monitor of another density lays itself out again
// for it, and back.
TEST_F(Density, MovedToAMonitorOfAnotherDensity) {
    const UINT other = dpi == 192 ? 96 : 192;
    for (UINT to : {other, dpi}) {
        RECT r;
        GetWindowRect(app.window(), &r);
        SendMessageW(app.window(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&r));
        app.pump();
        expect_laid_out(app, to);
        expect_icons(app, to);
    }
}

}  // namespace
}  // namespace ringvaka::test
