// The path rules of the browse lists: how a platform writes a path, its root,
// a folder made plain, whether a folder lies on a drive, a name joined to a
// folder, and the drive letters of Windows. Pure text rules: no file system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ringvaka::ui {

// How a platform writes paths: POSIX ("/", "/home/anna") or Windows ("c:\",
// "c:\Ljud", "\\server\share"; names compared regardless of letter case).
enum class PathStyle { Posix, Windows };

char separator(PathStyle style);

// How long the root of a path is: "/" (1), "c:\" (3), "\\server\share"; 0
// for a relative path.
std::size_t root_length(PathStyle style, const std::string& path);
// An absolute path written plainly: "." and ".." resolved (never above the
// root), doubled and trailing separators dropped (a root keeps its own).
std::string plain_folder(PathStyle style, const std::string& absolute);
// Whether a folder is the root or lies below it.
bool path_inside(PathStyle style, const std::string& folder, const std::string& root);
// A name in a folder: one separator between them (a root already ends in one).
std::string path_joined(PathStyle style, const std::string& folder, const std::string& name);

// A drive letter with its colon, alone or before a blank ("c:", "c: [System]").
bool is_drive_name(std::string_view text);
// Whether a text begins with the letter of a drive's root, letter case aside.
bool same_drive_letter(std::string_view root, std::string_view text);

}  // namespace ringvaka::ui
