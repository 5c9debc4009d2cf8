// The platform seam of the storage code: the few file-system operations that
// differ between Windows and POSIX systems. One implementation per platform
// (filesystem_posix.cpp, filesystem_win32.cpp); nothing else in storage/
// touches the operating system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/alarm.h"
#include "storage/codepage.h"

namespace ringvaka::fs {

// One entry of a folder. hidden is this platform's rule, decided here once:
// a name that starts with '.' on POSIX systems, the hidden or the system
// attribute on Windows.
struct FolderEntry {
    enum Kind { Folder, File, Other };  // Other: a device, a socket, a link that leads nowhere
    std::string name;
    Kind kind = File;
    bool hidden = false;
};
// The entries of a folder but "." and "..", in no order, a link counted as
// what it leads to; false, with the platform's error number, when the folder
// cannot be listed.
bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries, int& error);

// Lists the folder that the pattern names for regular, non-hidden entries
// that match its last part; see fil_finns.
FileAnswer list_pattern(const std::string& pattern);

// The whole file as bytes, or nothing when it cannot be opened or read.
std::optional<std::string> read_bytes(const std::string& path);

// ---- what a save needs from the platform; the rules that decide which way
// a file is saved, and which leftovers are removed, are in saving.cpp.

// The file that a save of a path writes (a symbolic link's target), with
// what the platform says about it. A symbolic link that leads nowhere is
// Other: a new file in its place would cut the link.
struct SaveTarget {
    std::string path;    // the file itself
    std::string folder;  // its folder, and its name in there
    std::string name;
    enum Kind { Missing, File, Other } kind = Missing;  // Other: a folder, a device, not to be looked at
    bool writable = false;  // this user may open the file for writing, and it is not marked read-only
    bool linked = false;    // more than one name refers to the file
};
SaveTarget save_target(const std::string& path);

enum class Replaced {
    Yes,      // the new file is in place
    Failed,   // nothing changed (a write failed, the disk is full, ...)
    NotHere,  // nothing changed: the folder takes no new file, or the new
              // file could not be given the old one's owner
    Held,     // nothing changed: another program has the old file open and
              // does not let it be replaced (it may let go soon)
};
// Writes bytes to a new hidden file beside the target (named by
// temporary_name), flushes it to disk, gives it the old file's permissions
// and moves it over the target in one step.
Replaced replace_through_temporary(const SaveTarget& target, const std::string& bytes);
// Writes bytes over the existing file itself and cuts it to their length.
bool rewrite_in_place(const SaveTarget& target, const std::string& bytes);

// The character that starts the name of a save's temporary file.
extern const char temporary_mark;
// The names in a folder that start with prefix.
std::vector<std::string> names_starting_with(const std::string& folder, const std::string& prefix);
unsigned long current_process_id();
// Whether no process with this id runs any more (false when it cannot be
// told, so that a save in progress is never taken for a leftover).
bool process_has_ended(unsigned long pid);
void remove_file(const std::string& folder, const std::string& name);

// Whether path names a folder (through symbolic links).
bool is_folder(const std::string& path);

// Makes the folder path and every missing folder above it, each readable by
// its owner only (mode 0700); folders that exist stay as they are. Returns
// whether path is a folder afterwards.
bool make_private_folders(const std::string& path);

}  // namespace ringvaka::fs
