// The file-system side of the browse dialog's three lists: the drives as a
// person knows them, a folder's ancestors and subfolders, and the files of a
// folder that match a name pattern. Paths are UTF-16; a folder is written
// without a trailing '\', except a drive's root ("C:\").
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ringvaka::win32 {

struct DriveEntry {
    std::wstring root;   // "c:\"
    std::wstring shown;  // "c: [System]"
};

struct FolderItem {
    std::wstring shown;  // indented by depth
    std::wstring path;
};

// What one list control holds besides its items on screen.
struct ListState {
    std::wstring drive;    // drive list: "c:"
    std::wstring path;     // folder list, file list: the folder shown
    std::wstring pattern;  // file list: "*.wav"; several may be joined by ';'
    std::vector<DriveEntry> drives;
    std::vector<FolderItem> items;
};

std::vector<DriveEntry> list_drives();
// The drive a text names by its first letter ("c:"), or "" when the text does
// not start with a letter.
std::wstring drive_named(const std::wstring& text);
bool same_drive(const std::wstring& a, const std::wstring& b);
std::wstring drive_of(const std::wstring& path);
// Whether the drive exists and has a readable medium; error says why not.
bool drive_ready(const std::wstring& drive, DWORD& error);

// Whether a text names a drive alone, as the drive list shows it ("c:",
// "c: [System]").
bool names_drive_only(const std::wstring& text);

// The process's current folder.
std::wstring current_folder();
// The folder a text names: a folder path (relative ones against the current
// folder), or a drive as the drive list shows it ("c:", "c: [System]"),
// which stands for that drive's current folder. "" with error when it names
// no folder that can be shown.
std::wstring resolve_folder(const std::wstring& text, DWORD& error);

// The folder's ancestors from the root down, the folder itself, then its
// subfolders (neither hidden nor system), sorted.
std::vector<FolderItem> folder_tree(const std::wstring& folder);
// The names of the folder's files that match the pattern: no folders, no
// hidden or system files; sorted.
std::vector<std::wstring> list_files(const std::wstring& folder, const std::wstring& pattern);
// Case-insensitive '*' and '?' matching of a whole name; "*.*" and other
// patterns ending in ".*" also match names without an extension.
bool name_matches(const std::wstring& name, const std::wstring& pattern);

}  // namespace ringvaka::win32
