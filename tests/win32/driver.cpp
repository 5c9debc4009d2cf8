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
// Each acts on the program's main window (class RingvakaForm, "Ringvaka").
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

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

}  // namespace

int main(int argc, char** argv) {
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
