// What only the Win32 main window has: its frame and place, fonts and colours
// from the display, the system's timer, and the settings files in the ANSI
// code page. The scenarios both backends share are in tests/conformance.

#include "support.h"

#include <commctrl.h>
#include "support/programming_errors.h"

namespace ringvaka::test {
namespace {

UINT dpi_of(HWND h) {
    HDC dc = GetDC(h);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(h, dc);
    return static_cast<UINT>(d);
}

LOGFONTW font_of(HWND h) {
    LOGFONTW lf{};
    HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    GetObjectW(f, sizeof lf, &lf);
    return lf;
}

// The text colour the window gives a static control when it paints.
COLORREF paint_colour(HWND window, HWND label) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    const COLORREF c = GetTextColor(dc);
    DeleteDC(dc);
    return c;
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { app.start(); }
    App app;
};

TEST_F(MainWindow, WindowFrameAndPlace) {
    const LONG style = GetWindowLongW(app.window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_EQ(GetWindow(app.window(), GW_OWNER), nullptr);  // so it has a taskbar button
    EXPECT_EQ(window_text(app.window()), L"Ringvaka");
    EXPECT_TRUE(IsWindowVisible(app.window()));

    RECT r, work;
    GetWindowRect(app.window(), &r);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);
    EXPECT_NE(SendMessageW(app.window(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(app.window(), WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(MainWindow, FontsAndStatusColourFollowTheDisplay) {
    const LOGFONTW normal = font_of(app.control(frmmain::txtljud));
    // The classic face at the classic density (the density tests look at
    // the others).
    if (dpi_of(app.window()) == 96) {
        EXPECT_STREQ(normal.lfFaceName, L"MS Sans Serif");
    }
    EXPECT_EQ(normal.lfHeight, -MulDiv(825, static_cast<int>(dpi_of(app.window())), 7200));
    EXPECT_EQ(normal.lfWeight, FW_NORMAL);
    EXPECT_EQ(font_of(app.control(frmmain::Label2)).lfWeight, FW_BOLD);

    struct State {
        const char* name;
        int aktiveraWeight, avaktiveraWeight;
        COLORREF status;
    };
    const State idle{"idle", FW_BOLD, FW_NORMAL, GetSysColor(COLOR_BTNTEXT)};
    const State armed{"armed", FW_NORMAL, FW_BOLD, RGB(0, 128, 0)};
    auto check = [&](const State& s) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(font_of(app.control(frmmain::cmdaktivera)).lfWeight, s.aktiveraWeight);
        EXPECT_EQ(font_of(app.control(frmmain::cmdavaktivera)).lfWeight, s.avaktiveraWeight);
        EXPECT_EQ(paint_colour(app.window(), app.control(frmmain::lblaktiv)), s.status);
    };
    check(idle);
    app.arm();
    check(armed);
    app.click(frmmain::cmdavaktivera);
    check(idle);
}

// The settings frame ends one pixel below the top of the status frame: both
// edges must show, so the upper frame lies above the lower one.
TEST_F(MainWindow, BothFramesShowTheirEdgesWhereTheyMeet) {
    HWND settings = app.control(frmmain::Frame2), status = app.control(frmmain::Frame1);
    RECT upper, lower;
    GetWindowRect(settings, &upper);
    GetWindowRect(status, &lower);
    ASSERT_GT(upper.bottom, lower.top);  // they overlap
    RedrawWindow(app.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    app.pump();
    // Across the middle of the window, the settings frame's bottom edge is
    // drawn in its last row: not the button face the window is filled with.
    HDC screen = GetDC(nullptr);
    const int x = (upper.left + upper.right) / 2;
    const COLORREF edge = GetPixel(screen, x, upper.bottom - 1);
    const COLORREF inside = GetPixel(screen, x, upper.bottom - 4);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(inside, GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(edge, GetSysColor(COLOR_BTNFACE)) << "the settings frame's bottom edge is hidden";
}

// The tooltip window the main window owns, if it has one.
HWND tooltip_of(HWND window) {
    struct Search {
        HWND owner, found;
    } s{window, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t cls[64] = {};
            GetClassNameW(h, cls, 64);
            if (GetWindow(h, GW_OWNER) == s->owner && lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0) s->found = h;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Each control with a tooltip in the table shows that text, from the
// pointer's first arrival over the window or over any control on.
TEST(Tooltips, TheTooltipsOfTheTableComeWithThePointer) {
    const ui::FormSpec& spec = ui::frmmain_spec();
    for (const ui::ControlId over : {frmmain::txtljud, frmmain::cmdavsluta}) {
        SCOPED_TRACE(over.name());
        App fresh;
        fresh.start();
        SendMessageW(fresh.control(over), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
        HWND tips = tooltip_of(fresh.window());
        ASSERT_NE(tips, nullptr);
        int withTip = 0;
        for (const auto& c : spec.controls) {
            if (c.tooltip.empty()) continue;
            ++withTip;
            wchar_t text[128] = {};
            TTTOOLINFOW ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = fresh.window();
            ti.uId = reinterpret_cast<UINT_PTR>(fresh.control(spec.idOf(c)));
            ti.lpszText = text;
            SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&ti));
            EXPECT_EQ(narrow(text), std::string(c.tooltip)) << c.name;
        }
        EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), withTip);
    }
}

TEST_F(MainWindow, DisarmingStopsTheSystemsTimer) {
    app.arm();
    EXPECT_TRUE(KillTimer(app.window(), 1)) << "arming started no timer";
    SetTimer(app.window(), 1, 35535, nullptr);
    app.click(frmmain::cmdavaktivera);
    EXPECT_FALSE(KillTimer(app.window(), 1)) << "the timer still ran after disarming";
}

TEST_F(MainWindow, AvslutaWritesSetupIniInTheAnsiCodePage) {
    ASSERT_EQ(GetACP(), 1252u);
    app.setText(frmmain::txtljud, "C:\\Ljud\\\u00e5\u00e4\u00f6 ring.wav");
    app.setText(frmmain::txttid, "07:30");
    app.setText(frmmain::txtupprepa, "5");
    app.setText(frmmain::txtintervall, "");
    app.setText(frmmain::txtfil, "not stored");
    app.click(frmmain::cmdavsluta);
    EXPECT_EQ(app.ended, 1);  // idle: no question
    EXPECT_EQ(app.folder.read("setup.ini"), "C:\\Ljud\\\xe5\xe4\xf6 ring.wav\r\n07:30\r\n5\r\n\r\n");
}

TEST_F(MainWindow, StartReadsSetupIniWhole) {
    // A second window over a program folder with settings.
    App other;
    other.folder.write("setup.ini", "C:\\a\xe5.wav\r\n1234567\r\n9\r\n4\r\n");
    other.start();
    EXPECT_EQ(other.text(frmmain::txtljud), "C:\\a\u00e5.wav");
    EXPECT_EQ(other.text(frmmain::txttid), "1234567");
    EXPECT_EQ(other.text(frmmain::txtupprepa), "9");
    EXPECT_EQ(other.text(frmmain::txtintervall), "4");
    EXPECT_EQ(other.text(frmmain::txtfil), "");
}

TEST(RealServices, TestaLjudWithAMissingFileIsSilentAndShowsNothing) {
    // The real player: a missing file returns at once, plays no default
    // sound and reports nothing.
    App app(true);
    app.start();
    app.setText(frmmain::txtljud, app.folder.file("missing \u00e5.wav"));
    SeenBox seen;
    answer_box(IDOK, seen);
    app.click(frmmain::cmdtestaljud);
    app.click(frmmain::cmdtestaljud);
    app.pump();
    EXPECT_TRUE(seen.title.empty()) << "a message box appeared";
    pending_steps().clear();
}

}  // namespace
}  // namespace ringvaka::test
