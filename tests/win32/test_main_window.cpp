// The main window as a real Win32 window: geometry, fonts and colours, the
// tab order, arming, a ring and disarming by real button presses, the typing
// limit, the message boxes, the close rule and "Avsluta".

#include "support.h"

namespace ringvaka::test {
namespace {

UINT dpi_of(HWND h) {
    HDC dc = GetDC(h);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(h, dc);
    return static_cast<UINT>(d);
}

RECT client_rect_of(HWND parent, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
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

std::vector<std::string> tab_cycle(App& app, std::string_view from) {
    std::map<HWND, std::string> names;
    for (const char* n : {"cmdavsluta", "cmdstäng", "cmdaktivera", "cmdavaktivera", "txtintervall", "txtupprepa",
                          "cmdfil", "txtljud", "txttid", "cmdtestaljud", "cmdtestafil", "txtfil", "cmdbläddrafil",
                          "cmdom", "Frame1", "Frame2", "lblaktiv", "Label2"})
        names[app.control(n)] = n;
    std::vector<std::string> out;
    HWND start = app.control(from);
    HWND h = start;
    do {
        out.push_back(names.count(h) ? names[h] : "?");
        h = GetNextDlgTabItem(app.window(), h, FALSE);
    } while (h && h != start && out.size() < 40);
    return out;
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { app.start(); }
    App app;
};

TEST_F(MainWindow, ClientAreaAndControlsAt96Dpi) {
    if (dpi_of(app.window()) != 96) GTEST_SKIP() << "the display is not at 96 dpi";
    RECT client;
    GetClientRect(app.window(), &client);
    EXPECT_EQ(client.right, 239);
    EXPECT_EQ(client.bottom, 351);

    // Twips / 15; a control in a frame is placed from the frame's corner.
    struct Case {
        const char* control;
        RECT expected;
    };
    const Case cases[] = {
        {"cmdavsluta", {8, 320, 8 + 89, 320 + 25}},
        {"cmdom", {104, 320, 104 + 33, 320 + 25}},
        {"Frame2", {8, 8, 8 + 225, 8 + 169}},
        {"txtljud", {16, 40, 16 + 121, 40 + 19}},
        {"txttid", {136, 64, 136 + 41, 64 + 19}},
        {"cmdaktivera", {16, 192, 16 + 89, 192 + 25}},
        {"lbltidnästa", {136, 280, 136 + 33, 280 + 17}},
        // Moved at load onto the idle picture's place; shown at 48 pixels.
        {"imgon", {176, 224, 176 + 48, 224 + 48}},
        {"imgoff", {176, 224, 176 + 48, 224 + 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const RECT r = client_rect_of(app.window(), app.control(c.control));
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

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
    const LOGFONTW normal = font_of(app.control("txtljud"));
    EXPECT_STREQ(normal.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(normal.lfHeight, -MulDiv(825, static_cast<int>(dpi_of(app.window())), 7200));
    EXPECT_EQ(normal.lfWeight, FW_NORMAL);
    EXPECT_EQ(font_of(app.control("Label2")).lfWeight, FW_BOLD);

    struct State {
        const char* name;
        int aktiveraWeight, avaktiveraWeight;
        COLORREF status;
    };
    const State idle{"idle", FW_BOLD, FW_NORMAL, GetSysColor(COLOR_BTNTEXT)};
    const State armed{"armed", FW_NORMAL, FW_BOLD, RGB(0, 128, 0)};
    auto check = [&](const State& s) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(font_of(app.control("cmdaktivera")).lfWeight, s.aktiveraWeight);
        EXPECT_EQ(font_of(app.control("cmdavaktivera")).lfWeight, s.avaktiveraWeight);
        EXPECT_EQ(paint_colour(app.window(), app.control("lblaktiv")), s.status);
    };
    check(idle);
    app.arm();
    check(armed);
    app.click("cmdavaktivera");
    check(idle);
}

TEST_F(MainWindow, TabOrderSkipsDisabledControls) {
    EXPECT_EQ(GetFocus(), app.control("cmdavsluta"));
    const std::vector<std::string> idle{"cmdavsluta", "cmdstäng", "cmdaktivera", "txtintervall", "txtupprepa",
                                        "cmdfil", "txtljud", "txttid", "cmdtestaljud", "cmdtestafil", "txtfil",
                                        "cmdbläddrafil", "cmdom"};
    EXPECT_EQ(tab_cycle(app, "cmdavsluta"), idle);

    app.arm();
    EXPECT_EQ(GetFocus(), app.control("cmdavaktivera"));
    const std::vector<std::string> armed{"cmdavaktivera", "cmdom", "cmdavsluta", "cmdstäng"};
    EXPECT_EQ(tab_cycle(app, "cmdavaktivera"), armed);

    // A real Tab key goes through the dialog manager.
    MSG tab{app.control("cmdavaktivera"), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    app.windows.dispatch(tab);
    EXPECT_EQ(GetFocus(), app.control("cmdom"));

    app.click("cmdavaktivera");
    EXPECT_EQ(GetFocus(), app.control("cmdaktivera"));
}

TEST_F(MainWindow, EnterPressesOnlyTheFocusedButton) {
    // No default button: Enter in a field and Esc anywhere do nothing.
    app.setText("txtljud", app.wav());
    auto key = [&](HWND focus, WPARAM vk) {
        SetFocus(focus);
        MSG down{focus, WM_KEYDOWN, vk, 0, 0, {}};
        app.windows.dispatch(down);
        app.pump();
    };
    key(app.control("txttid"), VK_RETURN);
    key(app.control("cmdaktivera"), VK_ESCAPE);
    EXPECT_EQ(app.text("lblaktiv"), "Ej aktiverad");
    EXPECT_TRUE(IsWindowVisible(app.window()));
    key(app.control("cmdaktivera"), VK_RETURN);
    EXPECT_EQ(app.text("lblaktiv"), "Aktiverad");
    EXPECT_EQ(app.text("lblutfört"), "0");
}

TEST_F(MainWindow, ArmRingAndDisarmByButtonPresses) {
    app.setText("txtfil", app.wav("open me.wav"));
    app.arm(" 7:30", "2", "5");

    EXPECT_EQ(app.text("lblaktiv"), "Aktiverad");
    EXPECT_EQ(app.text("txttid"), " 7:30");
    EXPECT_EQ(app.text("lbltidnästa"), " 7:30");
    EXPECT_EQ(app.text("lblutfört"), "0");
    EXPECT_EQ(Win32WindowSystem::timerIntervalOf(app.main->view()), 35535);
    for (const char* c : {"txttid", "txtljud", "txtupprepa", "txtintervall", "txtfil", "cmdfil", "cmdtestaljud",
                          "cmdbläddrafil", "cmdtestafil", "cmdaktivera"})
        EXPECT_FALSE(app.enabled(c)) << c;
    EXPECT_TRUE(IsWindowVisible(app.control("imgon")));
    EXPECT_FALSE(IsWindowVisible(app.control("imgoff")));
    ASSERT_FALSE(shell_calls().empty());
    EXPECT_EQ(shell_calls().back().tip, L"Alarm (aktiverad)");

    // A press on the disabled button does nothing.
    app.click("cmdaktivera");
    EXPECT_EQ(app.text("lblutfört"), "0");

    app.clock.time = {7, 29};
    app.tick();
    EXPECT_TRUE(app.sound.played.empty());
    app.clock.time = {7, 30};
    app.tick();
    EXPECT_EQ(app.launcher.opened, std::vector<std::string>{app.folder.file("open me.wav")});
    EXPECT_EQ(app.sound.played, std::vector<std::string>{app.folder.file("ring.wav")});
    EXPECT_EQ(app.text("lbltidnästa"), "07:35");
    EXPECT_EQ(app.text("lblutfört"), "1");

    app.click("cmdavaktivera");
    EXPECT_EQ(app.text("lblaktiv"), "Ej aktiverad");
    EXPECT_EQ(app.text("lbltidnästa"), "--:--");
    EXPECT_EQ(app.text("lblutfört"), "1");
    EXPECT_EQ(Win32WindowSystem::timerIntervalOf(app.main->view()), 0);
    EXPECT_FALSE(KillTimer(app.window(), 1)) << "the timer still ran after disarming";
    EXPECT_TRUE(app.enabled("txttid"));
    EXPECT_FALSE(IsWindowVisible(app.control("imgon")));
    EXPECT_TRUE(IsWindowVisible(app.control("imgoff")));
    EXPECT_EQ(shell_calls().back().tip, L"Alarm (ej aktiverad)");
}

TEST_F(MainWindow, TimeFieldLimitsTypingButKeepsProgramText) {
    HWND tid = app.control("txttid");
    SetWindowTextW(tid, L"");
    SetFocus(tid);
    for (wchar_t ch : std::wstring(L"12:345"))
        SendMessageW(tid, WM_CHAR, ch, 1);
    EXPECT_EQ(app.text("txttid"), "12:34");

    app.main->view().setText("txttid", "1234567");
    EXPECT_EQ(app.text("txttid"), "1234567");
}

TEST_F(MainWindow, MessageBoxesAreTitledAndMarked) {
    struct Case {
        const char* name;
        std::function<void()> press;
        int answer;
        std::wstring text;
        bool question;
    };
    const Case cases[] = {
        {"Testa fil without a file", [&] { app.click("cmdtestafil"); }, IDOK,
         L"Du har inte angett n\u00e5gon fil eller program att k\u00f6ra!", false},
        {"Aktivera without a sound", [&] { app.setText("txtljud", ""); app.click("cmdaktivera"); }, IDOK,
         L"Du m\u00e5ste v\u00e4lja en ljudfil att spela upp!", false},
        {"Avsluta while armed, No", [&] { app.arm(); app.click("cmdavsluta"); }, IDNO,
         L"Om du avslutar programmet kommer alarmet att avaktiveras.\r\nVill du avsluta nu?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        answer_box(c.answer, seen);
        c.press();
        EXPECT_EQ(seen.title, L"Ringvaka");
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.owner, app.window());
        EXPECT_EQ(seen.ok, !c.question);
        EXPECT_EQ(seen.yes, c.question);
        EXPECT_EQ(seen.no, c.question);
        EXPECT_FALSE(seen.cancel);
        EXPECT_EQ(seen.icon, LoadIconW(nullptr, c.question ? IDI_QUESTION : IDI_WARNING));
    }
    // No: the program runs on, armed.
    EXPECT_EQ(app.ended, 0);
    EXPECT_EQ(app.text("lblaktiv"), "Aktiverad");
}

TEST_F(MainWindow, AvslutaWritesSetupIniInTheAnsiCodePage) {
    ASSERT_EQ(GetACP(), 1252u);
    app.setText("txtljud", "C:\\Ljud\\\u00e5\u00e4\u00f6 ring.wav");
    app.setText("txttid", "07:30");
    app.setText("txtupprepa", "5");
    app.setText("txtintervall", "");
    app.setText("txtfil", "not stored");
    app.click("cmdavsluta");
    EXPECT_EQ(app.ended, 1);  // idle: no question
    EXPECT_EQ(app.folder.read("setup.ini"), "C:\\Ljud\\\xe5\xe4\xf6 ring.wav\r\n07:30\r\n5\r\n\r\n");
}

TEST_F(MainWindow, ExitQuestionAnsweredYesEndsAfterSaving) {
    app.arm("08:15");
    SeenBox seen;
    answer_box(IDYES, seen);
    app.click("cmdavsluta");
    EXPECT_EQ(app.ended, 1);
    EXPECT_NE(app.folder.read("setup.ini").value_or("").find("\r\n08:15\r\n3\r\n1\r\n"), std::string::npos);
}

TEST_F(MainWindow, CloseHidesAndATrayPressBringsItBack) {
    app.arm();
    SendMessageW(app.window(), WM_CLOSE, 0, 0);
    app.pump();
    EXPECT_FALSE(IsWindowVisible(app.window()));
    EXPECT_FALSE(quit_posted());

    // A right-button press on the tray icon, as the shell reports it.
    SendMessageW(app.tray.window(), win32::NotifyIcon::kCallbackMessage, 1, WM_RBUTTONDOWN);
    app.pump();
    EXPECT_TRUE(IsWindowVisible(app.window()));
    EXPECT_EQ(app.text("lblaktiv"), "Aktiverad");

    app.click("cmdstäng");
    EXPECT_FALSE(IsWindowVisible(app.window()));
    EXPECT_FALSE(quit_posted());
}

TEST_F(MainWindow, ACloseRequestWhileHiddenEndsWithoutSaving) {
    app.click("cmdstäng");
    ASSERT_FALSE(IsWindowVisible(app.window()));
    SendMessageW(app.window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(quit_posted());
    EXPECT_EQ(app.ended, 0);
    EXPECT_FALSE(app.folder.exists("setup.ini"));
}

TEST_F(MainWindow, StartReadsSetupIniWhole) {
    // A second window over a program folder with settings.
    App other;
    other.folder.write("setup.ini", "C:\\a\xe5.wav\r\n1234567\r\n9\r\n4\r\n");
    other.start();
    EXPECT_EQ(other.text("txtljud"), "C:\\a\u00e5.wav");
    EXPECT_EQ(other.text("txttid"), "1234567");
    EXPECT_EQ(other.text("txtupprepa"), "9");
    EXPECT_EQ(other.text("txtintervall"), "4");
    EXPECT_EQ(other.text("txtfil"), "");
}

TEST(RealServices, TestaLjudWithAMissingFileIsSilentAndShowsNothing) {
    // The real player: a missing file returns at once, plays no default
    // sound and reports nothing.
    App app(true);
    app.start();
    app.setText("txtljud", app.folder.file("missing \u00e5.wav"));
    SeenBox seen;
    answer_box(IDOK, seen);
    app.click("cmdtestaljud");
    app.click("cmdtestaljud");
    app.pump();
    EXPECT_TRUE(seen.title.empty()) << "a message box appeared";
    pending_steps().clear();
}

}  // namespace
}  // namespace ringvaka::test
