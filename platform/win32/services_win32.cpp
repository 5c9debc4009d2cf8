#include "platform/win32/services_win32.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <map>
#include <vector>

#include "platform/win32/resource.h"
#include "platform/win32/text.h"
#include "storage/filesystem.h"
#include "ui/programming_error.h"

#ifdef _MSC_VER
#pragma comment(lib, "winmm.lib")
#pragma comment(lib, "shell32.lib")
#pragma comment(lib, "version.lib")
#endif

namespace ringvaka::win32 {

// A path goes to the ANSI functions in the code page, as it always has; a
// path the code page cannot hold (a folder named in Cyrillic on a Western
// system) goes to the wide ones, so that such a setting is usable too.

void Sound::play(const std::string& path) {
    // SND_ASYNC | SND_NODEFAULT (3): return at once; a file that cannot be
    // played gives silence rather than the system's default sound. A new
    // sound replaces one still playing.
    constexpr UINT kFlags = SND_ASYNC | SND_NODEFAULT;
    if (const auto ansi = fs::to_ansi_exactly(path))
        sndPlaySoundA(ansi->c_str(), kFlags);
    else
        sndPlaySoundW(widen(path).c_str(), kFlags);
}

void ShellLauncher::open(const std::string& path) {
    HWND owner = owner_ ? owner_() : nullptr;
    // SW_SHOWNORMAL, not 0 (SW_HIDE): a document opened hidden would run with
    // no window the user could ever see, so the alarm's file would seem not
    // to open at all.
    if (const auto ansi = fs::to_ansi_exactly(path))
        ShellExecuteA(owner, nullptr, ansi->c_str(), nullptr, "c:\\", SW_SHOWNORMAL);
    else
        ShellExecuteW(owner, nullptr, widen(path).c_str(), nullptr, L"c:\\", SW_SHOWNORMAL);
}

ClockTime SystemClock::now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return ClockTime{t.wHour, t.wMinute};
}

namespace {

std::wstring module_path() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

std::string program_directory() {
    std::wstring p = module_path();
    const size_t slash = p.find_last_of(L"\\/");
    p.resize(slash == std::wstring::npos ? 0 : slash);
    return narrow(p);
}

bool program_version(int& major, int& minor) {
    const std::wstring path = module_path();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return false;
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return false;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info ||
        len < sizeof(VS_FIXEDFILEINFO))
        return false;
    major = HIWORD(info->dwFileVersionMS);
    minor = LOWORD(info->dwFileVersionMS);
    return true;
}

HICON app_icon(int size) {
    static std::map<int, HICON> cache;
    auto it = cache.find(size);
    if (it != cache.end()) return it->second;
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_RINGVAKA),
                                                IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
    cache[size] = icon;
    return icon;
}

HICON picture_icon(Picture picture, int size) {
    switch (picture) {
        case Picture::AppIcon: return app_icon(size);
    }
    throw ui::ProgrammingError("no picture " + std::to_string(static_cast<int>(picture)), errors::kWrongKind);
}

}  // namespace ringvaka::win32
