// The browse dialog and the About window as real modal windows over the main
// window: their lists, OK and "Avbryt", and the main window's timer ticking on
// while one of them is open.
#include <algorithm>
#include <cstdlib>
#include <cwctype>

#include "support.h"

namespace ringvaka::test {
namespace {

const wchar_t kBrowse[] = L"V\u00e4lj ljud";
const wchar_t kAbout[] = L"Om...";

HWND in(HWND dialog, std::string_view control) { return Win32WindowSystem::controlOfWindow(dialog, control); }

std::vector<std::string> items(HWND list) {
    std::vector<std::string> out;
    const auto n = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        wchar_t buf[512] = L"";
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        out.push_back(narrow(buf));
    }
    return out;
}

// A user's selection in a list box: the item, then the notification.
void choose(HWND dialog, HWND list, const std::string& item, WORD notification) {
    const auto i = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(widen(item).c_str()));
    ASSERT_NE(i, LB_ERR) << item;
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), notification), reinterpret_cast<LPARAM>(list));
}

void press(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

bool centred_over(HWND window, HWND owner) {
    RECT a, b;
    GetWindowRect(window, &a);
    GetWindowRect(owner, &b);
    return std::abs((a.left + a.right) - (b.left + b.right)) <= 2 &&
           std::abs((a.top + a.bottom) - (b.top + b.bottom)) <= 2;
}

class Browse : public ::testing::Test {
protected:
    void SetUp() override {
        app.folder.write("sounds\\b.wav", "RIFF");
        app.folder.write("sounds\\A.WAV", "RIFF");
        app.folder.write("sounds\\long.wavx", "RIFF");
        app.folder.write("sounds\\notes.txt", "text");
        app.folder.write("sounds\\hidden.wav", "RIFF");
        SetFileAttributesW((app.folder.root() / L"sounds\\hidden.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
        app.folder.write("sounds\\inner\\deep.txt", "text");
        std::filesystem::create_directories(app.folder.root() / L"sounds\\folder.wav");
        sounds = app.folder.file("sounds");
        // The remembered folder, in the ANSI code page as the program keeps it.
        app.folder.write("path.ini", win32::to_acp(sounds) + "\r\n");
        app.start();
    }
    App app;
    std::string sounds;
};

TEST_F(Browse, SoundModeShowsTheRememberedFolderAndOkFillsTheSoundField) {
    bool seen = false;
    when([&] {
        HWND d = thread_window(L"RingvakaForm", kBrowse);
        if (!d) return false;
        seen = true;
        EXPECT_FALSE(IsWindowEnabled(app.window())) << "not modal";
        EXPECT_EQ(GetWindow(d, GW_OWNER), app.window());
        EXPECT_FALSE(GetWindowLongW(d, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        EXPECT_FALSE(GetWindowLongW(d, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        EXPECT_TRUE(centred_over(d, app.window()));
        EXPECT_NE(SendMessageW(d, WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_EQ(GetFocus(), in(d, "File1"));
        EXPECT_TRUE(IsWindowEnabled(in(d, "cmdprova")));

        EXPECT_EQ(items(in(d, "File1")), (std::vector<std::string>{"A.WAV", "b.wav"}));
        const auto folders = items(in(d, "Dir1"));
        EXPECT_GE(folders.size(), 2u);
        if (!folders.empty()) {
            EXPECT_EQ(folders.front().size(), 3u) << "the root comes first";
        }
        EXPECT_NE(std::find_if(folders.begin(), folders.end(),
                               [](const std::string& s) { return s.find("inner") != std::string::npos; }),
                  folders.end());
        // The drive list shows the remembered folder's drive.
        wchar_t drive[64] = L"";
        GetWindowTextW(in(d, "Drive1"), drive, 64);
        EXPECT_EQ(std::towlower(drive[0]), std::towlower(static_cast<wchar_t>(sounds[0])));

        choose(d, in(d, "File1"), "b.wav", LBN_SELCHANGE);
        press(in(d, "cmdok"));
        return true;
    });
    app.click("cmdfil");
    EXPECT_TRUE(seen);
    EXPECT_EQ(app.text("txtljud"), sounds + "\\b.wav");
    EXPECT_EQ(app.folder.read("path.ini"), win32::to_acp(sounds) + "\r\n");
    EXPECT_TRUE(IsWindowEnabled(app.window()));
    EXPECT_FALSE(thread_window(L"RingvakaForm", kBrowse));
}

TEST_F(Browse, FileModeListsAllFilesAndAnOpenedFolderIsRemembered) {
    when([&] {
        HWND d = thread_window(L"RingvakaForm", kBrowse);
        if (!d) return false;
        EXPECT_FALSE(IsWindowEnabled(in(d, "cmdprova")));
        EXPECT_EQ(items(in(d, "File1")), (std::vector<std::string>{"A.WAV", "b.wav", "long.wavx", "notes.txt"}));
        choose(d, in(d, "File1"), "notes.txt", LBN_SELCHANGE);
        // Opening a folder moves the file list; the chosen file stays chosen.
        const auto folders = items(in(d, "Dir1"));
        auto inner = std::find_if(folders.begin(), folders.end(),
                                  [](const std::string& s) { return s.find("inner") != std::string::npos; });
        EXPECT_NE(inner, folders.end());
        if (inner != folders.end()) choose(d, in(d, "Dir1"), *inner, LBN_DBLCLK);
        EXPECT_EQ(items(in(d, "File1")), std::vector<std::string>{"deep.txt"});
        press(in(d, "cmdok"));
        return true;
    });
    app.click("cmdbläddrafil");
    EXPECT_EQ(app.text("txtfil"), sounds + "\\notes.txt");
    EXPECT_EQ(app.text("txtljud"), "");
    EXPECT_EQ(app.folder.read("path.ini"), win32::to_acp(sounds + "\\inner") + "\r\n");

    // The next opening starts in sound mode again.
    when([&] {
        HWND d = thread_window(L"RingvakaForm", kBrowse);
        if (!d) return false;
        EXPECT_TRUE(IsWindowEnabled(in(d, "cmdprova")));
        EXPECT_EQ(items(in(d, "File1")), std::vector<std::string>{});
        press(in(d, "cmdavbryt"));
        return true;
    });
    app.click("cmdfil");
}

TEST_F(Browse, AvbrytAndTheCloseBoxChangeNothing) {
    app.setText("txtljud", "kept.wav");
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Avbryt");
        when([&] {
            HWND d = thread_window(L"RingvakaForm", kBrowse);
            if (!d) return false;
            choose(d, in(d, "File1"), "A.WAV", LBN_SELCHANGE);
            const auto folders = items(in(d, "Dir1"));
            choose(d, in(d, "Dir1"), folders.front(), LBN_DBLCLK);
            if (closeBox)
                SendMessageW(d, WM_CLOSE, 0, 0);
            else
                press(in(d, "cmdavbryt"));
            return true;
        });
        app.click("cmdfil");
        EXPECT_EQ(app.text("txtljud"), "kept.wav");
        EXPECT_EQ(app.folder.read("path.ini"), win32::to_acp(sounds) + "\r\n");
        EXPECT_TRUE(IsWindowEnabled(app.window()));
    }
}

TEST_F(Browse, ARememberedFolderThatCannotBeShownLeavesTheListsThatRefuseIt) {
    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    std::wstring here = cwd;
    if (here.size() > 3 && here.back() == L'\\') here.pop_back();
    wchar_t free = 0;
    for (wchar_t l = L'y'; l > L'd' && !free; --l)
        if (!(GetLogicalDrives() & (1u << (l - L'a')))) free = l;
    ASSERT_NE(free, 0);
    ASSERT_NE(std::towlower(here[0]), L'c') << "the test wants its current folder on another drive than C:";

    struct Case {
        const char* name;
        std::string remembered;
        std::string shown;  // the folder list's folder, which OK stores
    };
    const Case cases[] = {
        // No list can take it: all stay on the process's current folder.
        {"a drive that does not exist", std::string(1, static_cast<char>(free)) + ":\\gone", narrow(here)},
        // The drive list takes the drive and moves the folder list to it.
        {"a folder that is gone", sounds + "\\gone", "c:\\"},
        {"an empty line", "", narrow(here)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.folder.write("path.ini", win32::to_acp(c.remembered) + "\r\n");
        when([&] {
            HWND d = thread_window(L"RingvakaForm", kBrowse);
            if (!d) return false;
            EXPECT_FALSE(items(in(d, "Dir1")).empty());
            press(in(d, "cmdok"));
            return true;
        });
        app.click("cmdfil");
        const std::string stored = app.folder.read("path.ini").value_or("");
        EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, stored.c_str(), -1,
                                 (win32::to_acp(c.shown) + "\r\n").c_str(), -1),
                  CSTR_EQUAL)
            << stored;
        EXPECT_EQ(app.text("txtljud"), "");  // OK without a selection empties the field
    }
}

TEST(About, ShowsTheVersionAndTheTimerRingsOnWhileItIsOpen) {
    App app;
    app.start();
    app.arm("07:30", "3", "1");
    app.clock.time = {7, 30};
    // The armed timer, made short so that it fires while the window is open.
    SetTimer(app.window(), 1, 30, nullptr);
    bool rang = false;
    when([&] {
        HWND d = thread_window(L"RingvakaForm", kAbout);
        if (!d) return false;
        EXPECT_EQ(narrow(window_text(in(d, "lblversion"))), "Version: 2.0");
        EXPECT_NE(SendMessageW(in(d, "Image1"), STM_GETICON, 0, 0), 0);
        EXPECT_TRUE(centred_over(d, app.window()));
        EXPECT_EQ(GetFocus(), in(d, "cmdok"));
        if (app.text("lblutfört") != "1") return false;  // wait for the ring
        rang = true;
        press(in(d, "cmdok"));
        return true;
    });
    app.click("cmdom");
    SetTimer(app.window(), 1, 35535, nullptr);
    EXPECT_TRUE(rang);
    EXPECT_EQ(app.sound.played.size(), 1u);
    EXPECT_EQ(app.text("lbltidnästa"), "07:31");
    EXPECT_TRUE(IsWindowEnabled(app.window()));
}

}  // namespace
}  // namespace ringvaka::test
