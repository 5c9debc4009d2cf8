#include "platform/win32/services_win32.h"

#include <objbase.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/win32/resource.h"
#include "platform/win32/text.h"
#include "storage/filesystem.h"
#include "services/programming_error.h"

#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif

namespace ringvaka::win32 {

// A path goes to the ANSI functions in the code page, as it always has; a
// path the code page cannot hold (a folder named in Cyrillic on a Western
// system) goes to the wide ones, so that such a setting is usable too.

bool enter_apartment() {
    static const HRESULT init = [] {
        const auto initialize = system_function<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx", true);
        return initialize ? initialize(nullptr, COINIT_APARTMENTTHREADED) : E_NOTIMPL;
    }();
    return SUCCEEDED(init) || init == RPC_E_CHANGED_MODE;
}

void ShellLauncher::open(const std::string& path) {
    HWND owner = owner_ ? owner_() : nullptr;
    // Shell extensions that open the file may need the apartment.
    enter_apartment();
    // SW_SHOWNORMAL, not 0 (SW_HIDE): a document opened hidden would run with
    // no window the user could ever see, so the alarm's file would seem not
    // to open at all.
    static const auto executeA = system_function<decltype(&ShellExecuteA)>(L"shell32.dll", "ShellExecuteA", true);
    static const auto executeW = system_function<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW", true);
    if (!executeA || !executeW) return;
    if (const auto ansi = fs::to_ansi_exactly(path))
        executeA(owner, nullptr, ansi->c_str(), nullptr, "c:\\", SW_SHOWNORMAL);
    else
        executeW(owner, nullptr, widen(path).c_str(), nullptr, L"c:\\", SW_SHOWNORMAL);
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
    // Read from the executable's own resource, which is mapped already: the
    // version library would be one more library to load at every start.
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceW(self, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16));  // RT_VERSION
    HGLOBAL loaded = res ? LoadResource(self, res) : nullptr;
    const auto* data = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = res ? SizeofResource(self, res) : 0;
    // VS_VERSIONINFO: three WORDs, the key L"VS_VERSION_INFO" with its end,
    // padding to a DWORD, then the fixed part.
    constexpr std::size_t kFixed = (6 + sizeof(L"VS_VERSION_INFO") + 3) & ~std::size_t{3};
    if (!data || size < kFixed + sizeof(VS_FIXEDFILEINFO)) return false;
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, data + kFixed, sizeof info);
    if (info.dwSignature != 0xFEEF04BD) return false;
    major = HIWORD(info.dwFileVersionMS);
    minor = LOWORD(info.dwFileVersionMS);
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
    throw ProgrammingError("no picture " + std::to_string(static_cast<int>(picture)), errors::kWrongKind);
}

}  // namespace ringvaka::win32
