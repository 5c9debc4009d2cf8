// Drives the real ringvaka.exe from another process, as a user would:
//   driver wait-window TITLE SECONDS   waits for a visible top-level window
//   driver set-edit OLD NEW            types NEW over the text box holding OLD
//   driver click CAPTION               presses the button with that caption
//   driver file-version PATH           prints an exe's file version, a.b.c.d
//   driver icon-count PATH             prints how many icons an exe carries
//   driver hold PATH SECONDS           keeps the file open as an editor or a
//                                      virus scanner may: reading, sharing
//                                      reading and writing but not deletion;
//                                      prints "held" once it has it open
//   driver count-windows SECONDS N     waits until N main windows are shown
// Each acts on the program's main window (class RingvakaForm, "Ringvaka").
// And on any other program's windows (an installer's pages, a message box),
// each found as the visible top-level window that shows TEXT, in its title
// or in one of its controls (a part of the text is enough, & marks aside):
//   driver wait-text TEXT SECONDS      waits until such a window is shown
//   driver wait-no-text TEXT SECONDS   waits until none is
//   driver press TEXT ID               presses its button of that control id
//                                      (IDOK 1, IDCANCEL 2, IDRETRY 4; a
//                                      wizard's Next 1, Cancel 2, Back 3)
//   driver click-text TEXT CAPTION     presses the button (or box) CAPTION in it
//   driver checked TEXT CAPTION        prints 1 when that box is ticked, else 0
//   driver rect TEXT                   prints its frame: X Y WIDTH HEIGHT
//   driver title TEXT                  prints its title
//   driver texts TEXT                  prints the text of each of its controls, a line each (UTF-8)
//   driver hold-locked PATH SECONDS    keeps the file open, shared with no one
//   driver wait-exit NAME SECONDS      waits until no process NAME.exe runs
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

BOOL CALLBACK count_main(HWND h, LPARAM lp) {
    wchar_t cls[64] = L"";
    GetClassNameW(h, cls, 64);
    if (wcscmp(cls, L"RingvakaForm") == 0 && IsWindowVisible(h)) ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

HWND main_window() {
    HWND w = FindWindowW(L"RingvakaForm", L"Ringvaka");
    return w && IsWindowVisible(w) ? w : nullptr;
}

struct Find {
    const char* cls;
    std::string text;
    HWND found = nullptr;
};

BOOL CALLBACK find_child(HWND h, LPARAM lp) {
    auto* f = reinterpret_cast<Find*>(lp);
    char cls[64] = "", text[512] = "";
    GetClassNameA(h, cls, sizeof cls);
    SendMessageTimeoutA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    if (_stricmp(cls, f->cls) == 0 && f->text == text) {
        f->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND child(const char* cls, const std::string& text) {
    Find f{cls, text};
    if (HWND w = main_window()) EnumChildWindows(w, find_child, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

std::wstring without_ampersands(std::wstring s) {
    std::wstring out;
    for (wchar_t c : s)
        if (c != L'&') out += c;
    return out;
}

std::wstring text_of(HWND h) {
    wchar_t text[1024] = L"";
    SendMessageTimeoutW(h, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return without_ampersands(text);
}

struct Search {
    std::wstring text;
    bool found = false;
};

BOOL CALLBACK shows_text(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    if (IsWindowVisible(h) && text_of(h).find(s->text) != std::wstring::npos) {
        s->found = true;
        return FALSE;
    }
    return TRUE;
}

struct Top {
    std::wstring text;
    HWND found = nullptr;
};

BOOL CALLBACK top_showing(HWND h, LPARAM lp) {
    auto* t = reinterpret_cast<Top*>(lp);
    if (!IsWindowVisible(h)) return TRUE;
    Search s{t->text};
    if (text_of(h).find(s.text) != std::wstring::npos) s.found = true;
    if (!s.found) EnumChildWindows(h, shows_text, reinterpret_cast<LPARAM>(&s));
    if (s.found) {
        t->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND window_showing(const std::wstring& text) {
    Top t{without_ampersands(text)};
    EnumWindows(top_showing, reinterpret_cast<LPARAM>(&t));
    return t.found;
}

struct Caption {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK button_captioned(HWND h, LPARAM lp) {
    auto* c = reinterpret_cast<Caption*>(lp);
    wchar_t cls[64] = L"";
    GetClassNameW(h, cls, 64);
    if (_wcsicmp(cls, L"Button") == 0 && IsWindowVisible(h) && text_of(h) == c->caption) {
        c->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND button_in(HWND top, const std::wstring& caption) {
    Caption c{without_ampersands(caption)};
    EnumChildWindows(top, button_captioned, reinterpret_cast<LPARAM>(&c));
    return c.found;
}

bool process_runs(const std::wstring& name) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    bool runs = false;
    for (BOOL more = Process32FirstW(snap, &e); more && !runs; more = Process32NextW(snap, &e))
        runs = _wcsicmp(e.szExeFile, name.c_str()) == 0;
    CloseHandle(snap);
    return runs;
}

// The commands on other programs' windows; their texts come as UTF-16, so
// that Swedish letters arrive whatever the code page.
int other_windows(int argc, wchar_t** argv) {
    const std::wstring cmd = argv[1];
    const std::wstring text = argv[2];
    if ((cmd == L"wait-text" || cmd == L"wait-no-text") && argc == 4) {
        const bool want = cmd == L"wait-text";
        const int seconds = _wtoi(argv[3]);
        for (int i = 0; i < seconds * 10; ++i) {
            if ((window_showing(text) != nullptr) == want) return 0;
            Sleep(100);
        }
        std::fprintf(stderr, "%s '%ls' after %d s\n", want ? "no window shows" : "a window still shows",
                     text.c_str(), seconds);
        return 1;
    }
    if (cmd == L"hold-locked" && argc == 4) {
        HANDLE f = CreateFileW(text.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "cannot open %ls: %lu\n", text.c_str(), GetLastError());
            return 1;
        }
        Sleep(1000 * _wtoi(argv[3]));
        CloseHandle(f);
        return 0;
    }
    if (cmd == L"wait-exit" && argc == 4) {
        const int seconds = _wtoi(argv[3]);
        for (int i = 0; i < seconds * 10; ++i) {
            if (!process_runs(text + L".exe")) return 0;
            Sleep(100);
        }
        std::fprintf(stderr, "%ls.exe still runs after %d s\n", text.c_str(), seconds);
        return 1;
    }
    HWND top = window_showing(text);
    if (!top) {
        std::fprintf(stderr, "no window shows '%ls'\n", text.c_str());
        return 1;
    }
    if (cmd == L"rect") {
        RECT r{};
        GetWindowRect(top, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (cmd == L"texts") {
        EnumChildWindows(
            top,
            [](HWND h, LPARAM) -> BOOL {
                if (!IsWindowVisible(h)) return TRUE;
                const std::wstring t = text_of(h) + L"\n";
                const int n = WideCharToMultiByte(CP_UTF8, 0, t.c_str(), -1, nullptr, 0, nullptr, nullptr);
                std::string u(n, '\0');
                WideCharToMultiByte(CP_UTF8, 0, t.c_str(), -1, u.data(), n, nullptr, nullptr);
                std::fwrite(u.data(), 1, u.size() - 1, stdout);
                return TRUE;
            },
            0);
        return 0;
    }
    if (cmd == L"title") {
        wchar_t title[512] = L"";
        GetWindowTextW(top, title, 512);
        std::printf("%ls\n", title);
        return 0;
    }
    if (cmd == L"press" && argc == 4) {
        HWND b = GetDlgItem(top, _wtoi(argv[3]));
        if (!b || !IsWindowEnabled(b)) {
            std::fprintf(stderr, "no enabled button %ls in the window showing '%ls'\n", argv[3], text.c_str());
            return 1;
        }
        PostMessageW(b, BM_CLICK, 0, 0);
        return 0;
    }
    if ((cmd == L"click-text" || cmd == L"checked") && argc == 4) {
        HWND b = button_in(top, argv[3]);
        if (!b) {
            std::fprintf(stderr, "no button '%ls' in the window showing '%ls'\n", argv[3], text.c_str());
            return 1;
        }
        if (cmd == L"checked") {
            std::printf("%d\n", SendMessageW(b, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
            return 0;
        }
        PostMessageW(b, BM_CLICK, 0, 0);
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    {
        int wargc = 0;
        wchar_t** wargv = CommandLineToArgvW(GetCommandLineW(), &wargc);
        if (wargv && wargc >= 3) {
            const std::wstring cmd = wargv[1];
            if (cmd == L"wait-text" || cmd == L"wait-no-text" || cmd == L"wait-exit" || cmd == L"rect" ||
                cmd == L"title" || cmd == L"texts" || cmd == L"hold-locked" ||
                cmd == L"press" || cmd == L"click-text" || cmd == L"checked")
                return other_windows(wargc, wargv);
        }
    }
    if (argc < 3) return 2;
    const std::string cmd = argv[1];
    if (cmd == "wait-window") {
        const int seconds = std::atoi(argv[2]);
        for (int i = 0; i < seconds * 10; ++i) {
            if (main_window()) return 0;
            Sleep(100);
        }
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    if (cmd == "count-windows" && argc == 4) {
        const int seconds = std::atoi(argv[2]), want = std::atoi(argv[3]);
        int n = 0;
        for (int i = 0; i < seconds * 10; ++i) {
            n = 0;
            EnumWindows(count_main, reinterpret_cast<LPARAM>(&n));
            if (n == want) return 0;
            Sleep(100);
        }
        std::fprintf(stderr, "%d main windows, not %d\n", n, want);
        return 1;
    }
    if (cmd == "set-edit" && argc == 4) {
        HWND e = child("Edit", argv[2]);
        if (!e) {
            std::fprintf(stderr, "no text box holds '%s'\n", argv[2]);
            return 1;
        }
        SendMessageTimeoutA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]), SMTO_ABORTIFHUNG, 5000, nullptr);
        return 0;
    }
    if (cmd == "file-version") {
        // The fixed file version of an exe's version resource, as a.b.c.d.
        const std::wstring path(argv[2], argv[2] + std::strlen(argv[2]));
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        std::vector<unsigned char> data(size);
        VS_FIXEDFILEINFO* info = nullptr;
        UINT len = 0;
        if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
            !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info) {
            std::fprintf(stderr, "no version resource in %s\n", argv[2]);
            return 1;
        }
        std::printf("%u.%u.%u.%u\n", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                    HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
        return 0;
    }
    if (cmd == "icon-count") {
        const std::wstring path(argv[2], argv[2] + std::strlen(argv[2]));
        std::printf("%u\n", ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0));
        return 0;
    }
    if (cmd == "hold" && argc == 4) {
        const std::wstring path(argv[2], argv[2] + std::strlen(argv[2]));
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "cannot open %s: %lu\n", argv[2], GetLastError());
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(std::atoi(argv[3])) * 1000);
        CloseHandle(h);
        return 0;
    }
    if (cmd == "click") {
        HWND b = child("Button", argv[2]);
        if (!b) {
            std::fprintf(stderr, "no button '%s'\n", argv[2]);
            return 1;
        }
        // The program may end while handling the press.
        PostMessageW(b, BM_CLICK, 0, 0);
        return 0;
    }
    return 2;
}
