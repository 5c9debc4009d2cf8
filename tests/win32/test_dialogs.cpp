// What only the Win32 dialogs have: their window styles and place over the
// main window, the lists of a folder with hidden files and drives, and a
// remembered folder on a drive that is missing. The scenarios both backends
// share are in tests/conformance.
#include <algorithm>
#include <cstdlib>
#include <cwctype>

#include "support.h"

namespace ringvaka::test {
namespace {

const wchar_t kBrowse[] = L"V\u00e4lj ljud";
const wchar_t kAbout[] = L"Om...";

HWND in(HWND dialog, ui::ControlId control) { return Win32WindowSystem::controlOfWindow(dialog, control); }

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
        app.folder.write("path.ini", fs::to_ansi(sounds) + "\r\n");
        app.start();
    }
    App app;
    std::string sounds;
};

TEST_F(Browse, AFixedModalDialogOverTheMainWindowListingTheRememberedFolder) {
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

        // Letter case aside, hidden files, folders and longer extensions
        // left out.
        EXPECT_EQ(items(in(d, frmbläddra::File1)), (std::vector<std::string>{"A.WAV", "b.wav"}));
        const auto folders = items(in(d, frmbläddra::Dir1));
        EXPECT_GE(folders.size(), 2u);
        if (!folders.empty()) {
            EXPECT_EQ(folders.front().size(), 3u) << "the root comes first";
        }
        EXPECT_NE(std::find_if(folders.begin(), folders.end(),
                               [](const std::string& s) { return s.find("inner") != std::string::npos; }),
                  folders.end());
        // The drive list shows the remembered folder's drive.
        wchar_t drive[64] = L"";
        GetWindowTextW(in(d, frmbläddra::Drive1), drive, 64);
        EXPECT_EQ(std::towlower(drive[0]), std::towlower(static_cast<wchar_t>(sounds[0])));
        press(in(d, frmbläddra::cmdavbryt));
        return true;
    });
    app.click(frmmain::cmdfil);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(IsWindowEnabled(app.window()));
    EXPECT_FALSE(thread_window(L"RingvakaForm", kBrowse));
}

// The folder list draws its own items; they are as high as the file list's,
// also after a move to a monitor of another density.
TEST_F(Browse, FolderItemsAreAsHighAsFileItemsAtEveryDensity) {
    std::vector<std::pair<LRESULT, LRESULT>> heights;  // folder list, file list
    when([&] {
        HWND d = thread_window(L"RingvakaForm", kBrowse);
        if (!d) return false;
        auto measure = [&] {
            heights.emplace_back(SendMessageW(in(d, frmbläddra::Dir1), LB_GETITEMHEIGHT, 0, 0),
                                 SendMessageW(in(d, frmbläddra::File1), LB_GETITEMHEIGHT, 0, 0));
        };
        measure();
        RECT r;
        GetWindowRect(d, &r);
        SendMessageW(d, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&r));
        measure();
        press(in(d, frmbläddra::cmdavbryt));
        return true;
    });
    app.click(frmmain::cmdfil);
    ASSERT_EQ(heights.size(), 2u);
    for (const auto& [folder, file] : heights) EXPECT_EQ(folder, file);
    EXPECT_GT(heights[1].second, heights[0].second * 3 / 2);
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
        app.folder.write("path.ini", fs::to_ansi(c.remembered) + "\r\n");
        when([&] {
            HWND d = thread_window(L"RingvakaForm", kBrowse);
            if (!d) return false;
            EXPECT_FALSE(items(in(d, frmbläddra::Dir1)).empty());
            press(in(d, frmbläddra::cmdok));
            return true;
        });
        app.click(frmmain::cmdfil);
        const std::string stored = app.folder.read("path.ini").value_or("");
        EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, stored.c_str(), -1,
                                 (fs::to_ansi(c.shown) + "\r\n").c_str(), -1),
                  CSTR_EQUAL)
            << stored;
        EXPECT_EQ(app.text(frmmain::txtljud), "");  // OK without a selection empties the field
    }
}

TEST(About, AFixedModalDialogCentredOverTheMainWindowShowingTheIcon) {
    App app;
    app.start();
    bool seen = false;
    when([&] {
        HWND d = thread_window(L"RingvakaForm", kAbout);
        if (!d) return false;
        seen = true;
        EXPECT_FALSE(IsWindowEnabled(app.window())) << "not modal";
        EXPECT_EQ(GetWindow(d, GW_OWNER), app.window());
        EXPECT_FALSE(GetWindowLongW(d, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        EXPECT_TRUE(centred_over(d, app.window()));
        EXPECT_NE(SendMessageW(in(d, frmom::Image1), STM_GETICON, 0, 0), 0);
        press(in(d, frmom::cmdok));
        return true;
    });
    app.click(frmmain::cmdom);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(IsWindowEnabled(app.window()));
}

}  // namespace
}  // namespace ringvaka::test
