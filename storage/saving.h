// How the settings files are saved: which way a file is written, and which
// temporary files left by killed saves are removed. The rules are the same on
// every platform; the calls they make are in filesystem.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ringvaka::fs {

// Saves bytes as the file at path. An existing file is replaced only when
// this user may write it; where the folder takes the temporary file, the new
// file replaces the old one in one step, and otherwise (and for a file with
// more than one name) the file is rewritten in place. A file that another
// program holds open against replacing is tried again for about a second,
// then rewritten in place. A symbolic link is written through to its file;
// one that leads nowhere is not saved. False when nothing could be saved.
bool replace_bytes(const std::string& path, const std::string& bytes);

// The temporary file's name for the save of a file name by process pid: the
// platform's mark, the name, ".tmp-", the process id, "-", a counter.
std::string temporary_name(std::string_view name, unsigned long pid, unsigned counter);

// The process id in entry when entry is a temporary file of a save of name
// (exactly the form temporary_name gives); nothing otherwise.
std::optional<unsigned long> leftover_owner(std::string_view name, std::string_view entry);

// Removes, from folder, the temporary files of saves of name whose process
// has ended. Those of this process and of processes still running are left
// alone: they may be saves in progress.
void remove_leftovers(const std::string& folder, const std::string& name);

}  // namespace ringvaka::fs
