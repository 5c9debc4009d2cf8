// Plays sounds through the program's own sound service and reports what a
// test outside cannot see: how long each play call took, the wave devices
// the system offers, and the process's handle count.
//   ringvaka_sound_probe devices
//   ringvaka_sound_probe play SECONDS FILE...     each file, then SECONDS of waiting
//   ringvaka_sound_probe handles N PAUSE_MS FILE... N plays of each file in turn
//   ringvaka_sound_probe serve FIFO_DIR           plays the file named in each line of stdin
// Every line it prints is "key value...", for the test script to read.
#include <windows.h>
#include <mmsystem.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/services_win32.h"
#include "platform/win32/text.h"

namespace {

using ringvaka::win32::narrow;

double now_ms() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// The process's open handles: GetProcessHandleCount, and where that gives
// nothing (Wine 8 answers 0), the entries of the system's handle table that
// belong to this process.
struct HandleEntry {
    ULONG pid;
    BYTE type;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};
struct HandleTable {
    ULONG count;
    HandleEntry entries[1];
};
using QuerySystem = LONG(WINAPI*)(int, PVOID, ULONG, PULONG);

DWORD handle_count() {
    DWORD n = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &n) && n > 0) return n;
    const auto query = reinterpret_cast<QuerySystem>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return 0;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        ULONG needed = 0;
        const LONG status = query(16 /* SystemHandleInformation */, buf.data(), static_cast<ULONG>(buf.size()), &needed);
        if (status == 0) break;
        if (status != static_cast<LONG>(0xC0000004) /* STATUS_INFO_LENGTH_MISMATCH */ || buf.size() > (1u << 26))
            return 0;
        buf.resize(std::max<size_t>(buf.size() * 2, needed + 4096));
    }
    const auto* table = reinterpret_cast<const HandleTable*>(buf.data());
    const ULONG self = GetCurrentProcessId();
    DWORD mine = 0;
    for (ULONG i = 0; i < table->count; ++i)
        if (table->entries[i].pid == self) ++mine;
    return mine;
}

// Waits while handling this thread's messages, as the program's loop would.
void wait_ms(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    for (;;) {
        const DWORD left = end - GetTickCount();
        if (static_cast<LONG>(left) <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

struct Player {
    ringvaka::win32::Sound sound;
    double longest = 0;
    void play(const std::string& path) {
        const double t = now_ms();
        sound.play(path);
        const double took = now_ms() - t;
        if (took > longest) longest = took;
    }
};

// The program's paths are UTF-8; the command line comes in wide.
std::string arg(wchar_t** argv, int i) { return narrow(argv[i]); }

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) return 2;
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone, for the script
    const std::wstring cmd = argv[1];
    Player player;

    if (cmd == L"devices") {
        DWORD n = 0;
        const BOOL ok = GetProcessHandleCount(GetCurrentProcess(), &n);
        std::printf("waveout %u\nGetProcessHandleCount %d %lu\nhandles %lu\n", waveOutGetNumDevs(), ok,
                    static_cast<unsigned long>(n), static_cast<unsigned long>(handle_count()));
        return 0;
    }
    if (cmd == L"play" && argc >= 3) {
        const double seconds = std::atof(arg(argv, 2).c_str());
        for (int i = 3; i < argc; ++i) player.play(arg(argv, i));
        wait_ms(static_cast<DWORD>(seconds * 1000));
        std::printf("longest_call_ms %.1f\n", player.longest);
        return 0;
    }
    if (cmd == L"handles" && argc >= 5) {
        const int n = std::atoi(arg(argv, 2).c_str());
        const DWORD pause = static_cast<DWORD>(std::atoi(arg(argv, 3).c_str()));
        // The first plays load the sound system and its threads: count after them.
        for (int i = 4; i < argc; ++i) player.play(arg(argv, i));
        wait_ms(1000);
        const DWORD before = handle_count();
        for (int k = 0; k < n; ++k)
            for (int i = 4; i < argc; ++i) {
                player.play(arg(argv, i));
                wait_ms(pause);
            }
        wait_ms(1000);
        // The count must see handles at all: ten events more are ten more.
        const DWORD after = handle_count();
        HANDLE events[10];
        for (HANDLE& e : events) e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        const DWORD with_events = handle_count();
        for (HANDLE e : events) CloseHandle(e);
        std::printf("handles_seen_of_10 %ld\n", static_cast<long>(with_events) - static_cast<long>(after));
        std::printf("handles_before %lu\nhandles_after %lu\nlongest_call_ms %.1f\n",
                    static_cast<unsigned long>(before), static_cast<unsigned long>(after),
                    player.longest);
        return 0;
    }
    if (cmd == L"serve") {
        // One path a line; "quit" ends. Each play's call time is reported.
        char line[4096];
        while (std::fgets(line, sizeof line, stdin)) {
            std::string path = line;
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
            if (path == "quit") break;
            const double t = now_ms();
            player.play(path);
            std::printf("call_ms %.1f\n", now_ms() - t);
            std::fflush(stdout);
        }
        std::printf("longest_call_ms %.1f\n", player.longest);
        return 0;
    }
    return 2;
}
