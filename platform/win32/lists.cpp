#include "platform/win32/lists.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <cwctype>
#include <set>

namespace ringvaka::win32 {
namespace {

bool less_nocase(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) < 0; }

std::wstring strip_trailing(std::wstring p) {
    while (p.size() > 3 && (p.back() == L'\\' || p.back() == L'/')) p.pop_back();
    if (p.size() == 2 && p[1] == L':') p += L'\\';
    return p;
}

std::wstring join(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) return folder + name;
    return folder + L'\\' + name;
}

bool match_from(const wchar_t* n, const wchar_t* p) {
    // Iterative wildcard matching with one backtracking point per '*'.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*n) {
        if (*p == L'*') {
            star = p++;
            resume = n;
        } else if (*p == L'?' || (*p && *p == *n)) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == L'*') ++p;
    return *p == 0;
}

std::wstring upper(std::wstring s) {
    // The system's case folding, which knows more letters than the C library's.
    if (!s.empty()) CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

}  // namespace

bool name_matches(const std::wstring& given_name, const std::wstring& given_pattern) {
    const std::wstring name = upper(given_name), pattern = upper(given_pattern);
    if (match_from(name.c_str(), pattern.c_str())) return true;
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, L".*") == 0 &&
        name.find(L'.') == std::wstring::npos)
        return match_from(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
    return false;
}

std::vector<DriveEntry> list_drives() {
    std::vector<DriveEntry> out;
    wchar_t buf[512];
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buf)), buf);
    if (n == 0 || n > std::size(buf)) return out;
    for (const wchar_t* p = buf; *p; p += wcslen(p) + 1) {
        std::wstring root = p;
        root[0] = static_cast<wchar_t>(std::towlower(root[0]));
        DriveEntry e{root, root.substr(0, 2)};
        // Floppy drives are not asked for a label: that would spin them up.
        if (GetDriveTypeW(p) != DRIVE_REMOVABLE) {
            wchar_t label[MAX_PATH + 1] = L"";
            if (GetVolumeInformationW(p, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) && label[0])
                e.shown += L" [" + std::wstring(label) + L"]";
        }
        out.push_back(e);
    }
    return out;
}

std::wstring drive_named(const std::wstring& text) {
    if (text.empty() || !std::iswalpha(text[0]) || text[0] > 0x7f) return {};
    return std::wstring(1, static_cast<wchar_t>(std::towlower(text[0]))) + L":";
}

bool same_drive(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && !b.empty() && std::towlower(a[0]) == std::towlower(b[0]);
}

std::wstring drive_of(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':') return drive_named(path);
    return {};
}

bool drive_ready(const std::wstring& drive, DWORD& error) {
    error = 0;
    if (drive.empty()) {
        error = ERROR_INVALID_DRIVE;
        return false;
    }
    const DWORD bit = 1u << (std::towlower(drive[0]) - L'a');
    if (!(GetLogicalDrives() & bit)) {
        error = ERROR_INVALID_DRIVE;
        return false;
    }
    const std::wstring root = drive.substr(0, 2) + L"\\";
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        error = GetLastError();
        if (error == 0) error = ERROR_NOT_READY;
        return false;
    }
    return true;
}

bool names_drive_only(const std::wstring& text) {
    return text.size() >= 2 && std::iswalpha(text[0]) && text[1] == L':' && (text.size() == 2 || text[2] == L' ');
}

std::wstring current_folder() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring p(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, p.data());
    p.resize(got);
    return strip_trailing(p);
}

std::wstring resolve_folder(const std::wstring& text, DWORD& error) {
    error = 0;
    if (text.empty()) {
        error = ERROR_PATH_NOT_FOUND;
        return {};
    }
    std::wstring ask = text;
    // A drive as the drive list shows it: that drive's current folder.
    if (names_drive_only(text)) ask = text.substr(0, 2);
    const DWORD n = GetFullPathNameW(ask.c_str(), 0, nullptr, nullptr);
    if (n == 0) {
        error = GetLastError();
        return {};
    }
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(ask.c_str(), n, full.data(), nullptr);
    full.resize(got);
    if (full.find_first_of(L"*?") != std::wstring::npos) {
        error = ERROR_INVALID_NAME;
        return {};
    }
    const DWORD attrs = GetFileAttributesW(full.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        if (error == 0) error = ERROR_PATH_NOT_FOUND;
        return {};
    }
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        error = ERROR_DIRECTORY;
        return {};
    }
    return strip_trailing(full);
}

std::vector<FolderItem> folder_tree(const std::wstring& folder) {
    std::vector<FolderItem> out;
    // The ancestors: the root, then each folder down to this one.
    size_t start = 0;
    if (folder.size() >= 3 && folder[1] == L':') {
        std::wstring root = folder.substr(0, 3);
        root[0] = static_cast<wchar_t>(std::towlower(root[0]));
        out.push_back({root, folder.substr(0, 3)});
        start = 3;
    } else if (folder.rfind(L"\\\\", 0) == 0) {
        // \\server\share
        size_t s = folder.find(L'\\', 2);
        s = s == std::wstring::npos ? folder.size() : folder.find(L'\\', s + 1);
        if (s == std::wstring::npos) s = folder.size();
        out.push_back({folder.substr(0, s), folder.substr(0, s)});
        start = s + 1;
    }
    size_t depth = 1;
    while (start < folder.size()) {
        size_t end = folder.find(L'\\', start);
        if (end == std::wstring::npos) end = folder.size();
        out.push_back({std::wstring(2 * depth, L' ') + folder.substr(start, end - start), folder.substr(0, end)});
        ++depth;
        start = end + 1;
    }

    std::vector<std::wstring> subs;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(join(folder, L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            if (fd.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
            const std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            subs.push_back(name);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    std::sort(subs.begin(), subs.end(), less_nocase);
    for (const auto& s : subs) out.push_back({std::wstring(2 * depth, L' ') + s, join(folder, s)});
    return out;
}

std::vector<std::wstring> list_files(const std::wstring& folder, const std::wstring& pattern) {
    std::set<std::wstring> seen;
    std::vector<std::wstring> out;
    size_t start = 0;
    while (start <= pattern.size()) {
        size_t end = pattern.find(L';', start);
        if (end == std::wstring::npos) end = pattern.size();
        std::wstring one = pattern.substr(start, end - start);
        while (!one.empty() && one.front() == L' ') one.erase(one.begin());
        while (!one.empty() && one.back() == L' ') one.pop_back();
        start = end + 1;
        if (one.empty()) continue;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(join(folder, one).c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            if (fd.dwFileAttributes &
                (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
                continue;
            // The system also matches the short 8.3 names ("*.wav" finds
            // "x.wavx"); only the names the user sees count here.
            const std::wstring name = fd.cFileName;
            if (!name_matches(name, one)) continue;
            if (seen.insert(name).second) out.push_back(name);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    std::sort(out.begin(), out.end(), less_nocase);
    return out;
}

}  // namespace ringvaka::win32
