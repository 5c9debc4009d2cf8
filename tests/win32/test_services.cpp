// The services over the Windows API: the tray component, the shell launch of
// a real program, the ANSI conversion, the file list's name matching, and
// what the program reads about itself.
#include "platform/win32/lists.h"
#include "support.h"
#include "ui/forms.h"

namespace ringvaka::test {
namespace {

// A null module handle stands for the running executable, and cutting at the last backslash leaves
// its folder without a trailing separator.
std::wstring module_folder() {
    wchar_t buf[MAX_PATH];
    GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring p = buf;
    return p.substr(0, p.find_last_of(L'\\'));
}

// Empties this thread's message queue and returns at once instead of waiting, so a caller
// expecting a later message must sleep and call it again.
void pump_plain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

TEST(TrayIcon, ShowsChangesComesBackAfterAShellRestartAndLeaves) {
    // The log of shell calls is shared between tests, so it is emptied before the test relies on
    // call numbers.
    shell_calls().clear();
    // Registering the same string gives the same message number throughout the session, so the
    // test and the icon's window agree on it without sharing a constant.
    const UINT restart = RegisterWindowMessageW(L"TaskbarCreated");
    {
        // The icon lives in an inner block so that its destruction, and the call that makes, can
        // be checked after the block.
        win32::NotifyIcon tray(&recording_shell);
        tray.ToolTipText("Alarm (ej aktiverad)");
        tray.IconPicture(Picture::AppIcon);
        EXPECT_TRUE(shell_calls().empty()) << "nothing reaches the shell before ShowIcon";

        tray.ShowIcon();
        ASSERT_EQ(shell_calls().size(), 1u);
        // Copied rather than referenced, because the later calls grow the log and may move its
        // entries.
        const ShellCall add = shell_calls()[0];
        EXPECT_EQ(add.message, static_cast<DWORD>(NIM_ADD));
        EXPECT_EQ(add.flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
        EXPECT_EQ(add.tip, L"Alarm (ej aktiverad)");
        EXPECT_NE(add.icon, nullptr);
        EXPECT_EQ(add.callbackMessage, win32::NotifyIcon::kCallbackMessage);
        EXPECT_TRUE(add.result);
        EXPECT_TRUE(tray.available());

        // Once the icon is added, each setter reaches the shell at once with its own flag: one add
        // and two changes make three calls. Setting the same picture again is still sent.
        tray.ToolTipText("Alarm (aktiverad)");
        tray.IconPicture(Picture::AppIcon);
        ASSERT_EQ(shell_calls().size(), 3u);
        EXPECT_EQ(shell_calls()[1].message, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(shell_calls()[1].flags, static_cast<UINT>(NIF_TIP));
        EXPECT_EQ(shell_calls()[1].tip, L"Alarm (aktiverad)");
        EXPECT_EQ(shell_calls()[2].message, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(shell_calls()[2].flags, static_cast<UINT>(NIF_ICON));

        // A new shell broadcasts "TaskbarCreated" to the top-level windows.
        const size_t mark = shell_calls().size();
        // A broadcast post reaches top-level windows, so the icon's window has to be one of them.
        // Being posted, the message waits until the queue is pumped.
        PostMessageW(HWND_BROADCAST, restart, 0, 0);
        // Waits at most 20 rounds of 10 ms, about 200 ms, and stops as soon as the log grows.
        for (int i = 0; i < 20 && shell_calls().size() == mark; ++i) {
            Sleep(10);
            pump_plain();
        }
        // More than one call may follow the broadcast: the first must add the icon again with the
        // tip set last, and the last one made must have succeeded.
        ASSERT_GT(shell_calls().size(), mark);
        EXPECT_EQ(shell_calls()[mark].message, static_cast<DWORD>(NIM_ADD));
        EXPECT_EQ(shell_calls()[mark].tip, L"Alarm (aktiverad)");
        EXPECT_TRUE(shell_calls().back().result) << "the icon is lost";
    }
    // The destructor has run by now, and its removal of the icon must be the last call logged.
    EXPECT_EQ(shell_calls().back().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_TRUE(shell_calls().back().result);
}

TEST(TrayIcon, MouseDownForAPressOfAnyButton) {
    win32::NotifyIcon tray(&recording_shell);
    std::vector<int> pressed;
    tray.MouseDown = [&](int button) { pressed.push_back(button); };
    for (UINT event : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN,
                       WM_LBUTTONDBLCLK})
        SendMessageW(tray.window(), win32::NotifyIcon::kCallbackMessage, 1, event);
    // Seven events leave three entries: left is 1, right is 2 and middle is 4. The move, the
    // releases and the double click add nothing.
    EXPECT_EQ(pressed, (std::vector<int>{1, 2, 4}));

    // A handler's failure ends in the icon's window procedure: it never
    // unwinds through the shell's message, and the next press still comes.
    tray.MouseDown = [&](int button) {
        // Recorded before the throw, so the list proves that the handler was entered even though
        // it failed.
        pressed.push_back(button);
        throw std::runtime_error("handler failed");
    };
    // SendMessageW runs the window procedure before it returns, so both presses are handled here
    // without a pump.
    SendMessageW(tray.window(), win32::NotifyIcon::kCallbackMessage, 1, WM_LBUTTONDOWN);
    SendMessageW(tray.window(), win32::NotifyIcon::kCallbackMessage, 1, WM_RBUTTONDOWN);
    EXPECT_EQ(pressed, (std::vector<int>{1, 2, 4, 1, 2}));
}

// A shell that is not there yet: the icon is added once it announces itself.
bool shell_up = false;
// While shell_up is false this refuses without forwarding, so nothing enters the log; afterwards
// it behaves like recording_shell. The last error is set because a caller may read it after FALSE.
BOOL WINAPI late_shell(DWORD message, PNOTIFYICONDATAW data) {
    if (!shell_up) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return recording_shell(message, data);
}

TEST(TrayIcon, AShellThatStartsLaterGetsTheIcon) {
    shell_calls().clear();
    shell_up = false;
    win32::NotifyIcon tray(&late_shell);
    tray.ToolTipText("Alarm (ej aktiverad)");
    // The failed add is reported by throwing, yet the object stays usable and still adds the icon
    // when the shell announces itself.
    EXPECT_THROW(tray.ShowIcon(), ui::Failure);
    tray.ToolTipText("Alarm (aktiverad)");  // not added: nothing to change
    EXPECT_TRUE(shell_calls().empty());

    shell_up = true;
    // Sent straight to the icon's window instead of broadcast, so the add has happened by the time
    // the call returns.
    SendMessageW(tray.window(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_EQ(shell_calls().size(), 1u);
    EXPECT_EQ(shell_calls()[0].message, static_cast<DWORD>(NIM_ADD));
    // The tip set while no icon existed was kept, and it is the one that goes out with the add.
    EXPECT_EQ(shell_calls()[0].tip, L"Alarm (aktiverad)");
    EXPECT_TRUE(tray.available());
}

// A step that waits for the first drawing runs from the event loop after the
// window shown has had its WM_PAINT, and only once; one whose window system
// has gone never runs.
int painted = 0;
// Passing WM_PAINT on matters: DefWindowProcW validates the window, and without that Windows would
// keep generating WM_PAINT and pump_plain would never find the queue empty.
LRESULT CALLBACK counting_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) ++painted;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(FirstDrawing, AStepRunsOnceAfterThePaintAndGoesWithItsWindowSystem) {
    using std::chrono::milliseconds;
    WNDCLASSW wc{};
    wc.lpfnWndProc = counting_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RingvakaTestPainted";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"painted", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    painted = 0;
    auto windows = std::make_unique<Win32WindowSystem>();
    std::vector<int> runs;  // the window's paints at each run
    ShowWindow(window, SW_SHOW);
    // Each run stores the paint count at that moment, so runs[0] >= 1 later proves that a paint
    // came first.
    windows->afterFirstDrawing(milliseconds(1000), [&] { runs.push_back(painted); });
    EXPECT_TRUE(runs.empty()) << "not while it is asked for";
    // Gives the step 200 rounds of 5 ms, about a second, to run from the message loop.
    for (int i = 0; i < 200 && runs.empty(); ++i) {
        Sleep(5);
        pump_plain();
    }
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(runs[0], 1);
    bool gone_ran = false;
    // Asked for and then abandoned before any message is pumped, so this step has no chance to run
    // while its window system exists.
    windows->afterFirstDrawing(milliseconds(50), [&] { gone_ran = true; });
    windows.reset();
    // 30 rounds of 10 ms go well past the 50 ms given above, so a leftover timer would show up
    // here, as would a second run of the first step.
    for (int i = 0; i < 30; ++i) {
        Sleep(10);
        pump_plain();
    }
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(gone_ran);
    DestroyWindow(window);
}

TEST(ShellLaunch, TestaFilRunsTheProgramInCWithNoArguments) {
    // A name in the code page, and one it cannot hold.
    for (const std::wstring probe : {L"cwd probe \u00e5.exe", L"\u043f\u0440\u043e\u0431\u0430.exe"}) {
        SCOPED_TRACE(narrow(probe));
        App app(true);
        // The probe writes its working folder and command line beside itself.
        std::filesystem::copy_file(std::filesystem::path(module_folder()) / L"ringvaka_cwd_probe.exe",
                                   app.folder.root() / probe);
        app.start();
        app.setText(frmmain::txtfil, app.folder.file(narrow(probe)));
        app.click(frmmain::cmdtestafil);
        // Starting a process takes time, so the file is awaited for up to 200 rounds of 50 ms,
        // about ten seconds, while the program's own events keep running.
        for (int i = 0; i < 200 && !app.folder.exists("probe.txt"); ++i) {
            Sleep(50);
            app.pump();
        }
        ASSERT_TRUE(app.folder.exists("probe.txt")) << "the program did not start";
        const std::string seen = app.folder.read("probe.txt").value_or("");
        // The first line of probe.txt is the working folder, and the rest reports the arguments.
        const std::string cwd = seen.substr(0, seen.find('\n'));
        // The drive letter may come back in either case, so the comparison ignores case; -1 marks
        // both strings as null-terminated.
        EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, cwd.c_str(), -1, "c:\\", -1), CSTR_EQUAL)
            << cwd;
        EXPECT_EQ(seen.substr(seen.find('\n') + 1), "arguments: 0\n");
    }
}

TEST(Text, AnsiConversionForFilesSoundAndShell) {
    // The expected bytes hold for code page 1252, so under another one the table would mean
    // nothing and the test stops here.
    ASSERT_EQ(GetACP(), 1252u);
    struct Case {
        const char* utf8;
        const char* ansi;
        bool exact;  // the code page holds every character
    };
    // The literal in the last case is split because b is a hex digit and would otherwise be read
    // as part of the \x80 escape.
    const Case cases[] = {
        {"C:\\Ljud\\ring.wav", "C:\\Ljud\\ring.wav", true},
        {"\u00e5\u00e4\u00f6\u00c5\u00c4\u00d6", "\xe5\xe4\xf6\xc5\xc4\xd6", true},
        {"\u20ac", "\x80", true},
        {"", "", true},
        // Lacking characters become one '?' each, never a look-alike.
        {"\u0142", "?", false},
        {"a\uff3cb", "a?b", false},  // a full-width backslash is no separator
        {"a\U0001F600b", "a?b", false},  // one character, though two UTF-16 units
        {"\u041c\u0443\u0437\u044b\u043a\u0430", "??????", false},
        // A byte that is not UTF-8 is one '?' as well.
        {"a\xC0\x80" "b", "a??b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(fs::to_ansi(c.utf8), c.ansi);
        // Where to_ansi puts '?' for a lacking character, to_ansi_exactly gives no string at all:
        // U+0142 is "?" from the first and nullopt from the second.
        EXPECT_EQ(fs::to_ansi_exactly(c.utf8), c.exact ? std::optional<std::string>(c.ansi) : std::nullopt);
    }
    // The bell lies outside the basic plane, so this round trip also covers a surrogate pair.
    EXPECT_EQ(win32::narrow(win32::widen("V\u00e4lj ljud \U0001F514")), "V\u00e4lj ljud \U0001F514");
}

// The browse dialog's lists over this system's file system, without a window.
struct SystemLists {
    // Declared before the lists so that it is destroyed after them: BrowseLists::attach keeps the
    // form's address.
    BareForm form{ui::frmbläddra_spec()};
    win32::Win32BrowseLists lists;
    SystemLists() { lists.attach(form); }
    // Turns a Failure into true. When the path is accepted the list really moves there, and the
    // drive test reads the result afterwards.
    bool refused(ui::ControlId list, const std::string& text) {
        try {
            lists.setListPath(list, text);
            return false;
        } catch (const ui::Failure&) {
            return true;
        }
    }
};

TEST(FileList, ListsTheVisibleFilesOfThePatternByTheirOwnNames) {
    ProgramFolder f;
    f.write("b.wav", "x");
    f.write("A.WAV", "x");
    f.write("long.wavx", "x");  // its short name ends in .WAV
    f.write("hidden.wav", "x");
    SetFileAttributesW((f.root() / L"hidden.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
    f.write("system.wav", "x");
    SetFileAttributesW((f.root() / L"system.wav").c_str(), FILE_ATTRIBUTE_SYSTEM);
    // A folder whose name fits the pattern must still stay out of the file list.
    std::filesystem::create_directories(f.root() / L"folder.wav");
    f.write("notes.txt", "x");
    f.write("README", "x");
    SystemLists s;
    s.lists.setListPath(frmbläddra::File1, f.dir());
    using Names = std::vector<std::string>;
    // No pattern has been set yet, so this is the one the lists start with. It ignores case but is
    // matched against the long name, which keeps long.wavx out.
    EXPECT_EQ(s.lists.files(), (Names{"A.WAV", "b.wav"}));
    s.lists.setPattern(frmbläddra::File1, "*.txt;*.wav");
    // A file needs to match one of the patterns, and the result is sorted as a whole rather than
    // pattern by pattern.
    EXPECT_EQ(s.lists.files(), (Names{"A.WAV", "b.wav", "notes.txt"}));
    s.lists.setPattern(frmbläddra::File1, "*.*");
    // "*.*" also takes README, which has no dot. In plain byte order README would come before
    // b.wav; with case aside it comes last.
    EXPECT_EQ(s.lists.files(), (Names{"A.WAV", "b.wav", "long.wavx", "notes.txt", "README"}));
}

TEST(FolderList, ShowsFoldersAndDrivesAndRefusesTheRest) {
    ProgramFolder f;
    std::filesystem::create_directories(f.root() / L"sub" / L"deeper");
    std::filesystem::create_directories(f.root() / L"hidden sub");
    SetFileAttributesW((f.root() / L"hidden sub").c_str(), FILE_ATTRIBUTE_HIDDEN);
    f.write("file.wav", "x");
    const std::string dir = f.dir();
    SystemLists s;
    s.lists.setListPath(frmbläddra::Dir1, dir + "\\");
    // A trailing backslash is dropped from a folder but kept for a drive's root, where it is part
    // of the path.
    EXPECT_EQ(s.lists.listPath(frmbläddra::Dir1), dir);
    s.lists.setListPath(frmbläddra::Dir1, "c:\\");
    EXPECT_EQ(s.lists.listPath(frmbläddra::Dir1), "c:\\");
    s.lists.setListPath(frmbläddra::Dir1, dir);
    s.lists.setListPath(frmbläddra::Dir1, "C:");  // a drive alone: the folder last shown on it
    const std::string onC = s.lists.listPath(frmbläddra::Dir1);
    // The test folder may lie on another drive, so the exact folder is not known here, just that
    // it is on C.
    EXPECT_TRUE(onC.rfind("c:\\", 0) == 0 || onC.rfind("C:\\", 0) == 0) << onC;
    // In turn: no text, a missing folder, a file, a wildcard that would fit "sub" if it were
    // expanded, and a missing drive.
    for (const std::string& bad : {std::string(), dir + "\\gone", dir + "\\file.wav", dir + "\\s*",
                                   std::string("q:\\nowhere")}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(s.refused(frmbläddra::Dir1, bad));
    }

    s.lists.setListPath(frmbläddra::Dir1, dir + "\\sub");
    const auto& tree = s.lists.folderItems();
    ASSERT_GE(tree.size(), 3u);
    EXPECT_EQ(tree.front().path.size(), 3u);  // the root first
    // The chain of ancestors ends with the open folder, and its single subfolder follows.
    EXPECT_EQ(tree[tree.size() - 2].path, dir + "\\sub");
    EXPECT_EQ(tree.back().path, dir + "\\sub\\deeper");
    s.lists.setListPath(frmbläddra::Dir1, dir);
    for (const auto& item : s.lists.folderItems()) EXPECT_EQ(item.path.find("hidden sub"), std::string::npos);
}

TEST(Drives, ListedAsAPersonKnowsThem) {
    SystemLists s;
    const auto& drives = s.lists.drives();
    ASSERT_FALSE(drives.empty());
    bool c = false;
    for (const auto& d : drives) {
        // A root is letter, colon and backslash, such as "c:\\", and the label starts with the
        // same letter and colon.
        EXPECT_EQ(d.root.size(), 3u);
        EXPECT_EQ(d.label.substr(0, 2), d.root.substr(0, 2));
        c = c || d.root == "c:\\";
    }
    EXPECT_TRUE(c);
    EXPECT_FALSE(s.refused(frmbläddra::Drive1, "C:\\"));
    EXPECT_EQ(s.lists.listPath(frmbläddra::Drive1).substr(0, 2), "c:");
    // A drive letter the system does not have.
    wchar_t free = 0;
    // Bit 0 stands for A, so the letter's distance from 'a' selects its bit. The search runs from
    // Y down to E and leaves out Z, which is used below.
    const DWORD used = GetLogicalDrives();
    for (wchar_t l = L'y'; l > L'd' && !free; --l)
        if (!(used & (1u << (l - L'a')))) free = l;
    ASSERT_NE(free, 0);
    EXPECT_TRUE(s.refused(frmbläddra::Drive1, std::string(1, static_cast<char>(free)) + ":\\"));
    // A network path starts with a backslash, which is no drive's letter.
    EXPECT_TRUE(s.refused(frmbläddra::Drive1, "\\\\server\\share"));
    EXPECT_FALSE(s.refused(frmbläddra::Drive1, "Z:\\x"));  // Wine's drive for the Linux root
    // The first letter alone picks the drive, so the rest of "Z:\\x" has no say in it.
    EXPECT_EQ(s.lists.listPath(frmbläddra::Drive1).substr(0, 2), "z:");
}

TEST(Program, KnowsItsFolderVersionAndIcon) {
    // The starting values differ from the expected ones, so a minor version of 0 must really have
    // been written.
    int major = 0, minor = 7;
    ASSERT_TRUE(win32::program_version(major, minor));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(win32::program_directory(), narrow(module_folder()));

    for (int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        HICON icon = win32::app_icon(size);
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon, LoadIconW(nullptr, IDI_APPLICATION)) << "the resource icon is missing";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        // Zeroed, so that an icon without a color bitmap fails the width check instead of reading
        // garbage.
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, size);
        // GetIconInfo creates both bitmaps for the caller, who has to delete them.
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
}

}  // namespace
}  // namespace ringvaka::test
