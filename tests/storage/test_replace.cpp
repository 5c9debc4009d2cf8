// Saving never loses the stored settings: the old file stays whole until the
// new one is complete, also when writing fails or the process is killed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#endif

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include "posix_child.h"
#include "support/program_folder.h"
#include "storage/filesystem.h"
#include "storage/saving.h"
#include "storage/settings.h"

namespace ringvaka {
namespace {

using test::ProgramFolder;

const std::string kOld = "gammal.wav\r\n06:00\r\n3\r\n2\r\n";
const StoredFields kNew{"ny.wav", "07:30", "5", "1"};

// Only a name of the very form a save gives its temporary file is taken for
// a leftover; anything else in the folder is the user's.
TEST(Leftovers, OnlyTheFormOfASavesTemporaryFileNamesAnOwner) {
    const std::string m(1, fs::temporary_mark);
    struct Case {
        std::string entry;
        std::optional<unsigned long> owner;
    };
    const std::vector<Case> cases = {
        {fs::temporary_name("setup.ini", 4711, 3), 4711},
        {m + "setup.ini.tmp-123456789-0", 123456789},
        {m + "setup.ini.tmp-1234567890-0", std::nullopt},  // no process id is that long
        {m + "setup.ini.tmp-0-0", std::nullopt},
        {m + "setup.ini.tmp--0", std::nullopt},
        {m + "setup.ini.tmp-12", std::nullopt},
        {m + "setup.ini.tmp-12-", std::nullopt},
        {m + "setup.ini.tmp-12x-0", std::nullopt},
        {m + "setup.ini.tmp-12-0.bak", std::nullopt},
        {m + "path.ini.tmp-12-0", std::nullopt},  // another file's
        {m + "setup.inix.tmp-12-0", std::nullopt},
        {"setup.ini.tmp-12-0", std::nullopt},
        {m + "setup.ini", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fs::leftover_owner("setup.ini", c.entry), c.owner) << c.entry;
}

#ifdef _WIN32

TEST(Replace, AReadOnlySetupIniKeepsItsContent) {
    ProgramFolder folder;
    folder.write("setup.ini", kOld);
    SetFileAttributesW(folder.fs_path("setup.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(spara_inställningar(folder.dir(), kNew));
    SetFileAttributesW(folder.fs_path("setup.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder.read("setup.ini"), kOld);
    EXPECT_EQ(folder.names(), std::set<std::string>{"setup.ini"});
}

TEST(Replace, TheNewFileIsNotLeftHidden) {
    ProgramFolder folder;
    folder.write("setup.ini", kOld);
    ASSERT_TRUE(spara_inställningar(folder.dir(), kNew));
    const DWORD attrs = GetFileAttributesW(folder.fs_path("setup.ini").c_str());
    EXPECT_EQ(attrs & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(folder.names(), std::set<std::string>{"setup.ini"});
    StoredFields read;
    läs_inställningar(folder.dir(), read);
    EXPECT_EQ(read, kNew);
}

// A file with a second name is rewritten, so both names still show one file.
TEST(Replace, AFileWithTwoNamesStaysOneFile) {
    ProgramFolder folder;
    folder.mkdir("other");
    folder.write("setup.ini", kOld);
    ASSERT_TRUE(CreateHardLinkW(folder.fs_path("other/setup.ini").c_str(), folder.fs_path("setup.ini").c_str(),
                                nullptr));
    ASSERT_TRUE(spara_inställningar(folder.dir(), kNew));
    EXPECT_EQ(folder.read("other/setup.ini"), "ny.wav\r\n07:30\r\n5\r\n1\r\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"other", "setup.ini"}));
}

// Another program that has setup.ini open without letting it be deleted (an
// editor, a backup, a virus scanner) keeps the save from replacing it: the
// save tries again for a while, and when the other program still holds it,
// rewrites the file in place where its sharing lets it be written.
TEST(Replace, AFileHeldOpenByAnotherProgramIsSavedAllTheSame) {
    const struct Case {
        const char* what;
        DWORD share;     // what the other program lets others do
        DWORD let_go_ms; // when it closes the file; 0: after the save
        bool saved;
        bool same_file;  // rewritten in place rather than replaced
    } cases[] = {
        {"held throughout, sharing reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE, 0, true, true},
        {"let go during the retries", FILE_SHARE_READ | FILE_SHARE_WRITE, 300, true, false},
        {"held throughout, sharing reading only", FILE_SHARE_READ, 0, false, true},
    };
    const std::string new_setup = "ny.wav\r\n07:30\r\n5\r\n1\r\n";
    const auto file_id = [](HANDLE h) {
        BY_HANDLE_FILE_INFORMATION info{};
        GetFileInformationByHandle(h, &info);
        return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.write("setup.ini", kOld);
        HANDLE held = CreateFileW(folder.fs_path("setup.ini").c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const unsigned long long before = file_id(held);
        HANDLE timer = nullptr;
        if (c.let_go_ms) {
            timer = CreateThread(
                nullptr, 0,
                [](void* p) -> DWORD {
                    Sleep(300);
                    CloseHandle(static_cast<HANDLE>(p));
                    return 0;
                },
                held, 0, nullptr);
            ASSERT_NE(timer, nullptr);
        }
        const bool saved = spara_inställningar(folder.dir(), kNew);
        if (timer) {
            WaitForSingleObject(timer, 10000);
            CloseHandle(timer);
        } else {
            CloseHandle(held);
        }
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(folder.read("setup.ini"), c.saved ? new_setup : kOld);
        EXPECT_EQ(folder.names(), std::set<std::string>{"setup.ini"});
        HANDLE now = CreateFileW(folder.fs_path("setup.ini").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(now, INVALID_HANDLE_VALUE);
        EXPECT_EQ(file_id(now) == before, c.same_file);
        CloseHandle(now);
    }
}

// A symbolic link to a file that exists, as the system's own or, under Wine,
// one of the Unix side (Wine's CreateSymbolicLinkW makes nothing), which its
// programs see as a plain file. False when neither can be made.
bool make_symbolic_link(const ProgramFolder& folder, const std::string& link, const std::string& target) {
    const std::wstring wlink = folder.fs_path(link).wstring();
    std::wstring wtarget = test::u8path(target).wstring();
    for (auto& ch : wtarget) ch = ch == L'/' ? L'\\' : ch;
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unix_name) {
        return CreateSymbolicLinkW(wlink.c_str(), wtarget.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
               (GetFileAttributesW(wlink.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    }
    char* unix_link = unix_name(wlink.c_str());
    if (!unix_link) return false;
    std::wstring cmd = L"Z:\\bin\\ln -s \"" + test::u8path(target).wstring() + L"\" \"";
    cmd += test::u8path(unix_link).wstring() + L"\"";  // the Unix name is UTF-8
    HeapFree(GetProcessHeap(), 0, unix_link);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(L"Z:\\bin\\ln", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Wine tells neither when a Unix program ends nor how: the link is
    // there when its file can be seen through it.
    for (int i = 0; i < 100; ++i) {
        if (GetFileAttributesW(wlink.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(50);
    }
    return false;
}

// A symbolic setup.ini is written through, and the link stays; one that
// leads nowhere is not saved, and stays a link.
TEST(Replace, ASymbolicSetupIniIsWrittenThrough) {
    ProgramFolder folder;
    folder.write("real/setup.ini", kOld);
    folder.write("gone/path.ini", "C:\\\r\n");
    // The links go first: the folder's own clean-up loops on a link of the
    // Unix side.
    struct Links {
        const ProgramFolder& folder;
        ~Links() {
            for (const char* link : {"setup.ini", "path.ini"}) DeleteFileW(folder.fs_path(link).c_str());
        }
    } links{folder};
    if (!make_symbolic_link(folder, "setup.ini", "real/setup.ini")) GTEST_SKIP() << "no symbolic links here";
    ASSERT_TRUE(make_symbolic_link(folder, "path.ini", "gone/path.ini"));
    std::filesystem::remove_all(folder.fs_path("gone"));

    ASSERT_TRUE(spara_inställningar(folder.dir(), kNew));
    EXPECT_EQ(folder.read("real/setup.ini"), "ny.wav\r\n07:30\r\n5\r\n1\r\n");
    EXPECT_FALSE(spara_sökväg(folder.dir(), "C:\\Ljud"));
    // Both are links still: a change to a link's file shows through it, and
    // the one that leads nowhere leads to a file made later.
    folder.write("real/setup.ini", kOld);
    EXPECT_EQ(folder.read("setup.ini"), kOld);
    EXPECT_FALSE(folder.exists("gone"));
    folder.write("gone/path.ini", "D:\\\r\n");
    EXPECT_EQ(folder.read("path.ini"), "D:\\\r\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"gone", "path.ini", "real", "setup.ini"}));
}

TEST(Replace, ASaveRemovesWhatKilledSavesLeftBehind) {
    ProgramFolder folder;
    // A child that has ended stands for a killed save, a suspended one for a
    // save still under way in another copy of the program.
    const auto start = [](DWORD flags, PROCESS_INFORMATION& pi) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        wchar_t cmd[] = L"cmd.exe /c exit 0";
        return CreateProcessW(nullptr, cmd, nullptr, nullptr, FALSE, CREATE_NO_WINDOW | flags,
                              nullptr, nullptr, &si, &pi) != 0;
    };
    PROCESS_INFORMATION ended{}, waiting{};
    ASSERT_TRUE(start(0, ended));
    WaitForSingleObject(ended.hProcess, 10000);
    const DWORD gone = ended.dwProcessId;
    CloseHandle(ended.hThread);
    CloseHandle(ended.hProcess);
    ASSERT_TRUE(start(CREATE_SUSPENDED, waiting));

    const std::string left = "~setup.ini.tmp-" + std::to_string(gone) + "-0";
    const std::string running = "~setup.ini.tmp-" + std::to_string(waiting.dwProcessId) + "-0";
    const std::string other = "~path.ini.tmp-" + std::to_string(gone) + "-0";  // another file's
    for (const auto& name : {left, running, other}) folder.write(name, "half a file");

    const bool saved = spara_inställningar(folder.dir(), kNew);
    TerminateProcess(waiting.hProcess, 0);
    CloseHandle(waiting.hThread);
    CloseHandle(waiting.hProcess);
    ASSERT_TRUE(saved);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"setup.ini", running, other}));
}

#else

// Whether a save may write the file, and whether it replaces it or rewrites
// it in place, as this user's rights decide; setup.ini and path.ini alike.
// "nobody" runs the save as an ordinary user: root may open any file.
TEST(Replace, ThisUsersRightsDecideWhetherAndHowTheFileIsSaved) {
    constexpr uid_t kRoot = 0;
    constexpr uid_t kUser = test::kNobody;
    struct Case {
        const char* what;
        bool as_user;                 // the save runs as nobody, else as root
        uid_t file_owner;
        mode_t file_mode;
        uid_t folder_owner;
        mode_t folder_mode;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"read-only file", false, kRoot, 0444, kRoot, 0755, false},
        {"file without any permission", false, kRoot, 0000, kRoot, 0755, false},
        {"another user's file in the user's own folder", true, kRoot, 0644, kUser, 0755, false},
        {"a writable file in a read-only folder", false, kRoot, 0644, kRoot, 0555, true},
        {"a writable file in a folder the user may not write", true, kRoot, 0666, kRoot, 0755, true},
        {"another user's writable file in the user's folder", true, kRoot, 0666, kUser, 0755, true},
        {"the user's own file in the user's folder", true, kUser, 0640, kUser, 0750, true},
    };
    const std::string new_setup = "ny.wav\r\n07:30\r\n5\r\n1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.write("setup.ini", kOld);
        folder.write("path.ini", "/ljud\r\n");
        for (const char* name : {"setup.ini", "path.ini"}) {
            ASSERT_EQ(::chown(folder.fs_path(name).c_str(), c.file_owner, c.file_owner), 0);
            ASSERT_EQ(::chmod(folder.fs_path(name).c_str(), c.file_mode), 0);
        }
        ASSERT_EQ(::chown(folder.fs_path("").c_str(), c.folder_owner, c.folder_owner), 0);
        ASSERT_EQ(::chmod(folder.fs_path("").c_str(), c.folder_mode), 0);
        const int code = test::run_in_child(
            [&] {
                return (spara_inställningar(folder.dir(), kNew) ? 1 : 0) + (spara_sökväg(folder.dir(), "/annat") ? 2 : 0);
            },
            c.as_user);
        if (code == 200) GTEST_SKIP() << "cannot drop root privileges";
        EXPECT_EQ(code, c.saved ? 3 : 0) << "1: setup.ini saved, 2: path.ini saved";
        for (const char* name : {"setup.ini", "path.ini"}) {
            SCOPED_TRACE(name);
            struct stat st;
            ASSERT_EQ(::stat(folder.fs_path(name).c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, c.file_owner);
            EXPECT_EQ(st.st_mode & 07777, c.file_mode);
        }
        ASSERT_EQ(::chmod(folder.fs_path("").c_str(), 0755), 0);
        ASSERT_EQ(::chmod(folder.fs_path("setup.ini").c_str(), 0644), 0);
        ASSERT_EQ(::chmod(folder.fs_path("path.ini").c_str(), 0644), 0);
        EXPECT_EQ(folder.read("setup.ini"), c.saved ? new_setup : kOld);
        EXPECT_EQ(folder.read("path.ini"), c.saved ? "/annat\r\n" : "/ljud\r\n");
        EXPECT_EQ(folder.names(), (std::set<std::string>{"path.ini", "setup.ini"}));
    }
}

TEST(Replace, ReadOnlyFolderCreatesNoFile) {
    ProgramFolder folder;
    ASSERT_EQ(::chmod(folder.fs_path("").c_str(), 0555), 0);
    EXPECT_FALSE(spara_inställningar(folder.dir(), kNew));
    ASSERT_EQ(::chmod(folder.fs_path("").c_str(), 0755), 0);
    EXPECT_TRUE(folder.names().empty());
}

// A file with a second name is rewritten, so both names still show one file.
TEST(Replace, AFileWithTwoNamesStaysOneFile) {
    ProgramFolder folder;
    folder.mkdir("other");
    folder.write("setup.ini", kOld);
    folder.write("path.ini", "/ljud\r\n");
    std::filesystem::create_hard_link(folder.fs_path("setup.ini"), folder.fs_path("other/setup.ini"));
    std::filesystem::create_hard_link(folder.fs_path("path.ini"), folder.fs_path("other/path.ini"));

    ASSERT_TRUE(spara_inställningar(folder.dir(), kNew));
    ASSERT_TRUE(spara_sökväg(folder.dir(), "/annat"));
    EXPECT_EQ(folder.read("other/setup.ini"), "ny.wav\r\n07:30\r\n5\r\n1\r\n");
    EXPECT_EQ(folder.read("other/path.ini"), "/annat\r\n");
    EXPECT_EQ(std::filesystem::hard_link_count(folder.fs_path("setup.ini")), 2u);
    EXPECT_EQ(std::filesystem::hard_link_count(folder.fs_path("path.ini")), 2u);
    // A shorter text leaves nothing of the longer one behind it.
    ASSERT_TRUE(spara_sökväg(folder.dir(), "/"));
    EXPECT_EQ(folder.read("other/path.ini"), "/\r\n");
}

// Also where the file is rewritten in place (a second name, a folder that
// takes no new file): the old text is put back when the new one does not fit.
TEST(Replace, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    enum Way { Replaced, SecondName, ReadOnlyFolder };
    const struct Case {
        const char* what;
        Way way;
    } cases[] = {
        {"replaced through a temporary file", Replaced},
        {"rewritten in place: a second name", SecondName},
        {"rewritten in place: a read-only folder", ReadOnlyFolder},
    };
    const StoredFields big{std::string(100000, 'x'), "07:30", "5", "1"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.write("setup.ini", kOld);
        std::set<std::string> names{"setup.ini"};
        if (c.way == SecondName) {
            std::filesystem::create_hard_link(folder.fs_path("setup.ini"), folder.fs_path("second.ini"));
            names.insert("second.ini");
        }
        if (c.way == ReadOnlyFolder) {
            ASSERT_EQ(::chmod(folder.fs_path("").c_str(), 0555), 0);
        }
        const int code = test::run_in_child([&] {
            // The file-size limit stands in for a full disk: writes beyond it
            // fail with EFBIG (SIGXFSZ ignored, so the process goes on).
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
            return spara_inställningar(folder.dir(), big) ? 1 : 0;
        });
        ASSERT_EQ(::chmod(folder.fs_path("").c_str(), 0755), 0);
        EXPECT_EQ(code, 0) << "1: the save claimed success, 100: no limit set";
        EXPECT_EQ(folder.read("setup.ini"), kOld);
        EXPECT_EQ(folder.names(), names);
    }
}

TEST(Replace, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    ProgramFolder folder;
    // Large enough that a save takes several writes' time.
    const StoredFields a{std::string(300000, 'a'), "01:00", "1", "1"};
    const StoredFields b{std::string(200000, 'b'), "02:00", "2", "2"};
    ASSERT_TRUE(spara_inställningar(folder.dir(), a));
    const std::string bytes_a = *folder.read("setup.ini");
    ASSERT_TRUE(spara_inställningar(folder.dir(), b));
    const std::string bytes_b = *folder.read("setup.ini");

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 20000);
    for (int round = 0; round < 25; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (unsigned i = 0;; ++i) spara_inställningar(folder.dir(), i % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const auto now = folder.read("setup.ini");
        ASSERT_TRUE(now.has_value()) << "round " << round;
        ASSERT_TRUE(*now == bytes_a || *now == bytes_b)
            << "round " << round << ": " << now->size() << " bytes, neither old nor new";
    }
    // Whatever temporary file a kill left behind is hidden: it is neither
    // read nor taken for a settings file.
    for (const auto& name : folder.names()) {
        if (name != "setup.ini") {
            EXPECT_EQ(name[0], '.') << name;
        }
    }
    StoredFields read;
    läs_inställningar(folder.dir(), read);
    EXPECT_TRUE(read == a || read == b);
}

TEST(Replace, ASaveRemovesWhatKilledSavesLeftBehind) {
    ProgramFolder folder;
    // The process id of a child that has ended stands for a killed save.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string left = ".setup.ini.tmp-" + std::to_string(gone) + "-0";
    // A save of a program that still runs (pid 1 always does) is left alone,
    // as are files that merely look alike.
    const std::string running = ".setup.ini.tmp-1-0";
    const std::string other = ".path.ini.tmp-" + std::to_string(gone) + "-0";
    for (const auto& name : {left, running, other}) folder.write(name, "half a file");

    ASSERT_TRUE(spara_inställningar(folder.dir(), kNew));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"setup.ini", running, other}));
}

// A symbolic link that leads nowhere, or round in a loop, is not saved: the
// link stays, and no file takes its place or appears where it points.
TEST(Replace, ASymbolicLinkThatLeadsNowhereStaysALink) {
    const struct Case {
        const char* what;
        const char* link;
        const char* target;
    } cases[] = {
        {"a missing file", "setup.ini", "real/setup.ini"},
        {"a missing folder", "setup.ini", "nowhere/setup.ini"},
        {"a loop", "setup.ini", "setup.ini"},
        {"path.ini, a missing file", "path.ini", "real/path.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.mkdir("real");
        std::filesystem::create_symlink(c.target, folder.fs_path(c.link));
        const bool saved = std::string(c.link) == "setup.ini" ? spara_inställningar(folder.dir(), kNew)
                                                               : spara_sökväg(folder.dir(), "/annat");
        EXPECT_FALSE(saved);
        EXPECT_TRUE(std::filesystem::is_symlink(folder.fs_path(c.link)));
        EXPECT_EQ(std::filesystem::read_symlink(folder.fs_path(c.link)), c.target);
        EXPECT_TRUE(std::filesystem::is_empty(folder.fs_path("real")));
        EXPECT_FALSE(folder.exists("nowhere"));
    }
}

TEST(Replace, SavingKeepsThePermissionsAndALinkToTheFile) {
    ProgramFolder folder;
    folder.mkdir("real");
    folder.write("real/setup.ini", kOld);
    ASSERT_EQ(::chmod(folder.fs_path("real/setup.ini").c_str(), 0640), 0);
    std::filesystem::create_symlink("real/setup.ini", folder.fs_path("setup.ini"));

    ASSERT_TRUE(spara_inställningar(folder.dir(), kNew));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.fs_path("setup.ini")));
    EXPECT_EQ(folder.read("real/setup.ini"), "ny.wav\r\n07:30\r\n5\r\n1\r\n");
    struct stat st;
    ASSERT_EQ(::stat(folder.fs_path("real/setup.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

#endif

}  // namespace
}  // namespace ringvaka
