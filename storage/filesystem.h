// The platform seam of the storage code: the few file-system operations that
// differ between Windows and POSIX systems. One implementation per platform
// (filesystem_posix.cpp, filesystem_win32.cpp); nothing else in storage/
// touches the operating system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/alarm.h"

namespace ringvaka::fs {

// Lists the folder that the pattern names for regular, non-hidden (and
// non-system) entries that match its last part; see fil_finns.
FileAnswer list_pattern(const std::string& pattern);

// The whole file as bytes, or nothing when it cannot be opened or read.
std::optional<std::string> read_bytes(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it to disk and
// renames it over path. Leaves path untouched on any failure, and when path
// is read-only.
bool replace_bytes(const std::string& path, const std::string& bytes);

// UTF-8 to the ANSI code page (Windows-1252 where the platform has none); a
// character the code page lacks becomes '?'.
std::string to_ansi(const std::string& utf8);
// The ANSI code page to UTF-8.
std::string from_ansi(const std::string& bytes);
std::string from_ansi(std::string_view bytes);

}  // namespace ringvaka::fs
