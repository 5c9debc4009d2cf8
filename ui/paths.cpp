/*
 * Works on path text alone, with the style choosing the separator and the form of the root.
 * root_length tells plain_folder which leading part to keep untouched while the rest is split and
 * rebuilt. path_inside compares characters without resolving dots, so both its paths should be
 * plain already.
 */
#include "ui/paths.h"

#include <vector>

namespace ringvaka::ui {
namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool letter_ascii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

char separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

std::size_t root_length(PathStyle style, const std::string& path) {
    if (style == PathStyle::Posix) return path.empty() || path[0] != '/' ? 0 : 1;
    if (path.size() >= 2 && letter_ascii(path[0]) && path[1] == ':')
        return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
    if (path.rfind("\\\\", 0) == 0) {  // \\server\share
        std::size_t s = path.find('\\', 2);
        if (s == std::string::npos) return path.size();
        s = path.find('\\', s + 1);
        // The root of \\server\share\x stops before the separator after share; plain_folder puts
        // that one back.
        return s == std::string::npos ? path.size() : s;
    }
    return 0;
}

std::string plain_folder(PathStyle style, const std::string& absolute) {
    const char sep = separator(style);
    const std::size_t rootEnd = root_length(style, absolute);
    std::vector<std::string> parts;
    std::size_t i = rootEnd;
    // At i == size the part is empty and skipped; i then becomes size + 1, which ends the loop.
    while (i <= absolute.size()) {
        std::size_t j = absolute.find(sep, i);
        if (j == std::string::npos) j = absolute.size();
        const std::string part = absolute.substr(i, j - i);
        if (part == "..") {
            // With nothing left to remove, ".." is dropped: "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out = absolute.substr(0, rootEnd);
    for (const auto& part : parts) {
        // "/" and "c:\" already end in a separator, a share root does not; an empty root gets
        // none, so a relative path stays relative.
        if (!out.empty() && out.back() != sep) out += sep;
        out += part;
    }
    return out;
}

bool path_inside(PathStyle style, const std::string& folder, const std::string& root) {
    if (root.empty() || folder.size() < root.size()) return false;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const bool same = style == PathStyle::Windows ? lower_ascii(folder[i]) == lower_ascii(root[i])
                                                       : folder[i] == root[i];
        if (!same) return false;
    }
    const char sep = separator(style);
    // The match must end at a name boundary: "c:\ljud" holds "c:\ljud\x" but not "c:\ljudbok".
    return folder.size() == root.size() || root.back() == sep || folder[root.size()] == sep;
}

std::string path_joined(PathStyle style, const std::string& folder, const std::string& name) {
    const char sep = separator(style);
    if (!folder.empty() && folder.back() == sep) return folder + name;
    return folder + sep + name;
}

bool is_drive_name(std::string_view text) {
    // "c:\ljud" fails here, since its third character is no blank.
    return text.size() >= 2 && letter_ascii(text[0]) && text[1] == ':' && (text.size() == 2 || text[2] == ' ');
}

bool same_drive_letter(std::string_view root, std::string_view text) {
    return !root.empty() && !text.empty() && letter_ascii(text[0]) && lower_ascii(root[0]) == lower_ascii(text[0]);
}

}  // namespace ringvaka::ui
