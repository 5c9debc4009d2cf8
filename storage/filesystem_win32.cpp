// The file-system seam on Windows: FindFirstFileW listing, whole-file reads,
// and the calls of a save (a flushed temporary file and MoveFileExW, or a
// rewrite in place). Paths are UTF-8 in memory and go to the wide functions
// (storage/utf16.h), so no name is lost to the code page.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <climits>
#include <string>

#include "storage/filesystem.h"
#include "storage/utf16.h"

#include "core/tecken.h"
#include "storage/saving.h"

namespace ringvaka::fs {
namespace {

std::wstring wide_path(const std::string& utf8) { return widen(utf8); }
std::string utf8_of(const std::wstring& w) { return narrow(w); }

std::wstring folder_of(const std::wstring& path) {
    const auto sep = path.find_last_of(L"\\/");
    if (sep == std::wstring::npos) return L".";
    if (sep == 0 || (sep == 2 && path[1] == L':')) return path.substr(0, sep + 1);
    return path.substr(0, sep);
}

std::wstring name_of(const std::wstring& path) {
    const auto sep = path.find_last_of(L"\\/");
    return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

bool write_all(HANDLE h, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

// What this platform hides from a person: the hidden and the system
// attribute (dot-files show as hidden under Wine).
bool hidden_attributes(DWORD attributes) {
    return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

}  // namespace

bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries, int& error) {
    std::wstring ask = wide_path(folder);
    if (ask.empty()) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    ask += ask.back() == L'\\' ? L"*" : L"\\*";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(ask.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        // An empty drive has not even "." to list: it is there all the same.
        error = static_cast<int>(GetLastError());
        return error == ERROR_FILE_NOT_FOUND;
    }
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back({utf8_of(name), isFolder ? FolderEntry::Folder : FolderEntry::File,
                           hidden_attributes(data.dwFileAttributes)});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

FileAnswer list_pattern(const std::string& pattern) {
    std::wstring wpattern = wide_path(pattern);
    // A path that ends in a separator stands for the files in that folder;
    // FindFirstFileW itself refuses a trailing separator.
    if (!wpattern.empty() && (wpattern.back() == L'\\' || wpattern.back() == L'/')) wpattern += L'*';
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(wpattern.c_str(), &data);
    // A missing file or folder, and a listing with nothing in it, mean the
    // file is not there; anything else (a malformed name, a name too long, a
    // drive without a medium, no access) is a failure with its number.
    const auto answer_for = [](DWORD err) -> FileAnswer {
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_NO_MORE_FILES)
            return {FileAnswer::NotFound, 0};
        return {FileAnswer::Failed, static_cast<int>(err)};
    };
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        // A file named as if it were a folder ("ring.wav\x", "ring.wav\") is
        // a path to nothing, whatever number the system gives for it.
        const std::size_t cut = wpattern.find_last_of(L"\\/");
        if (cut != std::wstring::npos && cut > 0) {
            const DWORD attrs = GetFileAttributesW(wpattern.substr(0, cut).c_str());
            if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0)
                return {FileAnswer::NotFound, 0};
        }
        return answer_for(err);
    }
    FileAnswer answer{FileAnswer::NotFound, 0};
    for (;;) {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !hidden_attributes(data.dwFileAttributes)) {
            answer = {FileAnswer::Found, 0};
            break;
        }
        if (!FindNextFileW(find, &data)) {
            answer = answer_for(GetLastError());
            break;
        }
    }
    FindClose(find);
    return answer;
}

std::optional<std::string> read_bytes(const std::string& path) {
    HANDLE h = CreateFileW(wide_path(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(h, &size) && size.QuadPart > 0)
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buf[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            CloseHandle(h);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buf, got);
    }
    CloseHandle(h);
    return bytes;
}

// ---------------------------------------------------------------- saving

namespace {

// A name in a folder as the program holds it (UTF-8), for the wide calls.
std::wstring in_folder(const std::string& folder, const std::string& name) {
    std::wstring base = wide_path(folder);
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    return base + wide_path(name);
}

}  // namespace

const char temporary_mark = '~';  // the file is hidden by its attribute while it is written

namespace {

// The share mode of every open of a save: another program may go on reading
// and writing, and may even rename the file, while it is written.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The path of the file an open handle reads, with the system's "\\?\" form
// taken off again ("\\?\UNC\server\share" becomes "\\server\share").
std::wstring final_path(HANDLE h) {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), 0);
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(n + 1);
    }
    if (buf.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + buf.substr(7);
    if (buf.compare(0, 4, L"\\\\?\\") == 0) return buf.substr(4);
    return buf;
}

std::wstring full_path(const std::wstring& path) {
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring buf(n, L'\0');
    const DWORD got = GetFullPathNameW(path.c_str(), n, buf.data(), nullptr);
    buf.resize(got < n ? got : 0);
    return buf;
}

bool same_path(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace

SaveTarget save_target(const std::string& path) {
    SaveTarget t;
    t.path = path;
    std::wstring wide = wide_path(path);
    const auto name_parts = [&] {
        t.folder = utf8_of(folder_of(wide));
        t.name = utf8_of(name_of(wide));
    };
    name_parts();
    const DWORD attrs = GetFileAttributesW(wide.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return t;  // missing; a bad path fails when the file is made
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
        t.kind = SaveTarget::Other;
        return t;
    }
    // A symbolic link is written through: the file it leads to is saved, and
    // the link stays. The system names that file when it is opened (Wine
    // shows a link of the Unix side as a plain file, so the name is what
    // tells); a link that leads nowhere is not saved at all.
    HANDLE look = CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (look == INVALID_HANDLE_VALUE) {
        if (attrs & FILE_ATTRIBUTE_REPARSE_POINT) {
            t.kind = SaveTarget::Other;
            return t;
        }
    } else {
        const std::wstring real = final_path(look);
        CloseHandle(look);
        if (!real.empty() && !same_path(real, full_path(wide))) {
            wide = real;
            t.path = utf8_of(real);
            name_parts();
        }
    }
    t.kind = SaveTarget::File;
    if (attrs & FILE_ATTRIBUTE_READONLY) return t;
    // Writable as the system answers an open for writing, which the file's
    // access rules may refuse. Another program's open that refuses sharing
    // comes after those rules: the file is this user's to write, only not
    // at this moment.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        t.writable = GetLastError() == ERROR_SHARING_VIOLATION;
        return t;
    }
    t.writable = true;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) t.linked = info.nNumberOfLinks > 1;
    CloseHandle(h);
    return t;
}

Replaced replace_through_temporary(const SaveTarget& target, const std::string& bytes) {
    const std::wstring wide = wide_path(target.path);
    const DWORD attrs = GetFileAttributesW(wide.c_str());
    // The new text goes into a hidden file beside the old one, so the move
    // replaces the old file in one step.
    static std::atomic<unsigned> counter{0};
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = in_folder(target.folder, temporary_name(target.name, current_process_id(), counter++));
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD err = GetLastError();
            if (err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT) return Replaced::NotHere;
            if (err != ERROR_FILE_EXISTS) return Replaced::Failed;
        }
    }
    if (h == INVALID_HANDLE_VALUE) return Replaced::Failed;

    bool ok = write_all(h, bytes);
    ok = ok && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    // The new file must not stay hidden, or the presence test would not see it.
    const DWORD keep = attrs == INVALID_FILE_ATTRIBUTES
                           ? FILE_ATTRIBUTE_NORMAL
                           : (attrs & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    ok = ok && SetFileAttributesW(temp.c_str(), keep == 0 ? FILE_ATTRIBUTE_NORMAL : keep);
    Replaced result = ok ? Replaced::Yes : Replaced::Failed;
    if (ok && target.kind == SaveTarget::Missing) {
        // Where no file was seen, the new one gets its name as a second name
        // of the temporary file, which never takes the place of a name that
        // is there after all: a symbolic link that leads nowhere (which Wine
        // does not show) stays a link. A file system without second names
        // has no links either, and there the move makes the name.
        if (CreateHardLinkW(wide.c_str(), temp.c_str(), nullptr)) {
            SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(temp.c_str());
            return Replaced::Yes;
        }
        const DWORD err = GetLastError();
        if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS ||
            !MoveFileExW(temp.c_str(), wide.c_str(), MOVEFILE_WRITE_THROUGH))
            result = Replaced::Failed;
    } else if (ok && !MoveFileExW(temp.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Another program that opened the old file without letting it be
        // deleted (Wine answers that with "access denied") holds it in place.
        const DWORD err = GetLastError();
        result = err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED ? Replaced::Held : Replaced::Failed;
    }
    if (result != Replaced::Yes) {
        SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(temp.c_str());
    }
    return result;
}

bool rewrite_in_place(const SaveTarget& target, const std::string& bytes) {
    HANDLE h = CreateFileW(wide_path(target.path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // Written over the old text, the rest cut off afterwards.
    bool ok = write_all(h, bytes);
    ok = ok && SetEndOfFile(h);
    ok = ok && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    return ok;
}

std::vector<std::string> names_starting_with(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    const std::wstring wprefix = wide_path(prefix);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(in_folder(folder, prefix + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring n = data.cFileName;
        // The listing ignores letter case; the prefix does not.
        if (n.compare(0, wprefix.size(), wprefix) == 0) names.push_back(utf8_of(n));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

unsigned long current_process_id() { return GetCurrentProcessId(); }

bool process_has_ended(unsigned long pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // else: there is one, not ours to look at
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return !running;
}

void remove_file(const std::string& folder, const std::string& name) {
    const std::wstring file = in_folder(folder, name);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(file.c_str());
}

bool is_folder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool make_private_folders(const std::string& path) {
    // A new folder takes the permissions of the folder above it, which on
    // Windows are the user's own inside the profile.
    if (path.empty() || is_folder(path)) return !path.empty();
    const auto slash = path.find_last_of("\\/");
    if (slash != std::string::npos && slash > 0 && path[slash - 1] != ':' &&
        !make_private_folders(path.substr(0, slash)))
        return false;
    return CreateDirectoryW(wide_path(path).c_str(), nullptr) != 0 || is_folder(path);
}

}  // namespace ringvaka::fs
